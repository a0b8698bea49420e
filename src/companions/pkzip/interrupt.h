#pragma once

// Ctrl-C, Ctrl-\ (quit), a hang-up or a termination request only ask the
// run to stop, so that it can leave the archive as it was; a file size limit
// fails a write instead of ending the program half way.
void CatchInterrupts();
bool Interrupted();
