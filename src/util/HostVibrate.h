#pragma once
// Vibration is the host's: the call crosses to its Java bridge, whose static method takes the
// duration in milliseconds; without a Java VM a request does nothing. Tests may install a
// sender of their own in its place.
#include <functional>

void HostVibrate(int ms);
// Installs a sender in place of the Java bridge (an empty function restores the bridge).
void SetHostVibrateSender(std::function<void(int ms)> sender);
