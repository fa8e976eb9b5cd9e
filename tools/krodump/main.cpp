/*
 * Passes the arguments, without the program name, to runKrodump with the standard streams.
 */
#include <iostream>
#include <string>
#include <vector>

#include "Krodump.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return runKrodump(args, std::cin, std::cout, std::cerr);
}
