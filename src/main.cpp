/*
 * Hands the command line to wyr::run_editor and exits with its result.
 */
#include "startup/startup.h"

int main(int argc, char** argv) { return wyr::run_editor(argc, argv); }
