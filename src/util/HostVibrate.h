#pragma once
// Vibration is the host's: the call crosses to its Java bridge, whose static method takes the
// duration in milliseconds. Until the bridge installs its sender, a request does nothing.
#include <functional>

void HostVibrate(int ms);
// Installs (or with an empty function removes) what carries the request to the host.
void SetHostVibrateSender(std::function<void(int ms)> sender);
