#pragma once
// The campaign results the server has not confirmed yet, as the user settings store them:
// under the key "<uin>|<account kind>|USERDEFAULT_KEY_PVERESULT", one "%d,%d,%d,%lld,%lld|"
// per result. Reading is lenient: numbers that do not scan stay 0, out-of-range ones saturate.
#include <string>
#include <vector>

#include "wire/ZorOdariZoneProto.h"

std::string pveResultKey(unsigned int uin, int kind);
std::vector<ZorOdariZoneProto::TPVEGameResult> parsePveResults(const std::string& text);
std::string formatPveResults(const std::vector<ZorOdariZoneProto::TPVEGameResult>& results);
