/*
 * Prints the linked build date and fails if the write fails.
 */
#include <stdio.h>

extern const char kqvx_build_date[];

int main(void) { return puts(kqvx_build_date) < 0; }
