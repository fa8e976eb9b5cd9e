#pragma once
// The frame's services as the lobby answers them (installed by itself when the library loads).
void installLobbyFrameServices();
