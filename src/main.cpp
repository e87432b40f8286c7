/*
 * Process entry point; all work happens in mivora::run, which never returns.
 */
#include "lib.hpp"

int main() { mivora::run(); }
