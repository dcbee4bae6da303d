#pragma once

// Runs the whole program: start-up in its fixed order, then the event loop. Returns the exit code.
int runQembra(int argc, char **argv);
