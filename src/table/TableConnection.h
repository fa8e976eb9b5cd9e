#pragma once
// What every online table does with the platform login's result code.
#include <string>

namespace tableconnection {

// False for 0 (connecting) and for an expired login whose platform authorisation started
// again: the table stays. True otherwise, with the notice of the login screen to go to.
bool platformLoginFailed(int code, std::string& notice);
// Logs out and shows the login screen with the notice in place of the running table.
void showLoginScreen(const std::string& notice);

}  // namespace tableconnection
