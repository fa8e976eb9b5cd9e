/*
 * Holds the one shared set of login callbacks, constructed on first use.
 */
#include "lobby/LoginServices.h"

LoginServices& LoginServices::get() {
    static LoginServices services;
    return services;
}
