// Writes a C++ source that defines one constant std::string_view holding a file's bytes.
// Used at build time so that page scripts stay real .js files in the repository.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: embed_text <input> <output.cpp> <namespace> <symbol>\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "embed_text: cannot read " << argv[1] << "\n";
        return 1;
    }
    std::ostringstream content;
    content << in.rdbuf();
    const std::string bytes = content.str();

    std::ofstream out(argv[2], std::ios::binary);
    out << "// Generated from " << argv[1] << "; do not edit.\n"
        << "#include <string_view>\n"
        << "namespace " << argv[3] << " {\n"
        << "namespace {\nconstexpr char kBytes[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i % 16 == 0) out << "\n";
        out << static_cast<int>(static_cast<signed char>(bytes[i])) << ",";
    }
    out << "0};\n}  // namespace\n"
        << "extern const std::string_view " << argv[4] << ";\n"
        << "const std::string_view " << argv[4] << "{kBytes, " << bytes.size() << "};\n"
        << "}  // namespace " << argv[3] << "\n";
    if (!out) {
        std::cerr << "embed_text: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
