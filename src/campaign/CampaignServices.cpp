/*
 * Keeps the one shared CampaignServices, built on the first get().
 */
#include "campaign/CampaignServices.h"

CampaignServices& CampaignServices::get() {
    static CampaignServices services;
    return services;
}
