// Prints a page script exactly as the core hands it to the backend, for the engine tests.
//   print_page_script page_api <invoke key> <handler name>
//   print_page_script opener_link
#include <iostream>
#include <string_view>

#include "shell/core/page_scripts.hpp"

int main(int argc, char** argv) {
    const std::string_view which = argc > 1 ? argv[1] : "";
    if (which == "page_api" && argc == 4) {
        std::cout << shell::page_api_script(argv[2], argv[3]);
    } else if (which == "opener_link" && argc == 2) {
        std::cout << shell::opener_link_script();
    } else {
        std::cerr << "usage: print_page_script page_api <key> <handler> | opener_link\n";
        return 2;
    }
    return std::cout.good() ? 0 : 1;
}
