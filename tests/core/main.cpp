// SPDX-License-Identifier: MIT
// The core's tests on the headless backend: the program starts as the real
// one does, then doctest runs every case and prints its summary.

#define DOCTEST_CONFIG_IMPLEMENT
#include "TApplication.h"

#include <doctest/doctest.h>

int main(int argc, char** argv)
{
    Application->Initialize();
    doctest::Context context(argc, argv);
    return context.run();
}
