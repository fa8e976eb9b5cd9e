/*
 * Gives each static setting its one definition in the program, with the value readers see until
 * another is assigned.
 */
#include "env/SettingValues.h"

bool SettingValues::bgSound = true;
bool SettingValues::effectSound = true;
bool SettingValues::goTips = true;
bool SettingValues::bgSoundAndEffect = true;
bool SettingValues::showLine = false;
bool SettingValues::saveData = false;
bool SettingValues::consultTime = false;
bool SettingValues::vibrate = false;
float SettingValues::sound = 50;
float SettingValues::effect = 50;
