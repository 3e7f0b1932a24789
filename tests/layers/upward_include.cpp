// Planted for the test compiler_refuses_an_upward_include: a file of the glyph layer reaching up
// into the protocol. Built alone by that test, never by the build, and meant not to compile.
#include "protocol/commands.h"
