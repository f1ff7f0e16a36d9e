// Stop requests from outside: SIGINT (Ctrl+C), SIGTERM and SIGHUP all ask a
// run to stop. The file in hand is finished, no later one is started, and the
// command ends with a status other than 0.
#pragma once

// Installs the handlers.
void CatchStopSignals();

// True once one of the signals came.
bool StopRequested();
