#include "single/SingleServices.h"

SingleServices& SingleServices::get() {
    static SingleServices services;
    return services;
}
