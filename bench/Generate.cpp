/*
 * Writes a CSV file of ROWS lines and COLS fields from a generator with a fixed starting state, so
 * the same arguments always give the same bytes. cell picks one of several field shapes from a
 * roll of 0 to 99. About one row in ten repeats a row written before, taken from a ring of the
 * most recent fresh rows. Output is gathered in a buffer and written whenever it passes 4 MiB.
 */
#include "bench/Generate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A fixed-seed generator, so that every run writes the same file.
class Random {
public:
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Reduces the 64-bit value modulo n, giving 0 to n-1; n must be positive.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_ = 20240601;
};

void word(std::string& out, Random& r, bool capital = false) {
    // Words are 3 to 10 letters; with `capital` only the first letter is upper-case.
    const int len = 3 + r.below(8);
    for (int i = 0; i < len; ++i) out += static_cast<char>((i == 0 && capital ? 'A' : 'a') + r.below(26));
}

void cell(std::string& out, Random& r) {
    // Rolls 0–27 give a word, 28–45 a number (28–35 with two decimal digits, 10 to 99), 46–55 an
    // e-mail-like text, 56–65 an empty field, 66–75 a word padded with blanks, 76–83 a quoted pair
    // with a comma inside, and the rest two words.
    const int kind = r.below(100);
    if (kind < 28) {
        word(out, r);
    } else if (kind < 46) {
        out += std::to_string(r.below(1000000));
        if (kind < 36) {
            out += '.';
            out += std::to_string(10 + r.below(90));
        }
    } else if (kind < 56) {
        word(out, r);
        out += '.';
        word(out, r);
        out += '@';
        word(out, r);
        out += ".com";
    } else if (kind < 66) {
        // empty
    } else if (kind < 76) {
        out += "  ";
        word(out, r);
        out += ' ';
    } else if (kind < 84) {
        out += '"';
        word(out, r, true);
        out += ", ";
        word(out, r, true);
        out += '"';
    } else {
        word(out, r, true);
        out += ' ';
        word(out, r);
    }
}

} // namespace

int runGenerate(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vellumax-bench generate ROWS COLS FILE\n");
        return 2;
    }
    // atol and atoi give 0 for text that is not a number, so a bad ROWS writes an empty file,
    // while a bad COLS is refused below.
    const long rows = std::atol(argv[2]);
    const int cols = std::atoi(argv[3]);
    if (rows < 0 || cols < 1) {
        std::fprintf(stderr, "generate: ROWS must be 0 or more and COLS 1 or more\n");
        return 2;
    }
    std::FILE* f = std::fopen(argv[4], "wb");
    if (!f) {
        std::perror(argv[4]);
        return 1;
    }
    Random r;
    // Earlier rows that a duplicate may repeat.
    std::vector<std::string> earlier(4096);
    std::size_t kept = 0;
    std::string buffer, row;
    for (long i = 0; i < rows; ++i) {
        row.clear();
        // A repeat is drawn only once a fresh row exists, and only from the min(kept, 4096) slots
        // already filled.
        if (kept > 0 && r.below(10) == 0) {
            row = earlier[static_cast<std::size_t>(r.below(static_cast<int>(std::min(kept, earlier.size()))))];
        } else {
            for (int c = 0; c < cols; ++c) {
                if (c) row += ',';
                cell(row, r);
            }
            row += '\n';
            // kept counts fresh rows; the modulo makes the newest row overwrite the oldest once
            // 4096 have been stored.
            earlier[kept++ % earlier.size()] = row;
        }
        buffer += row;
        // 1 << 22 bytes is 4 MiB.
        if (buffer.size() > (1u << 22)) {
            std::fwrite(buffer.data(), 1, buffer.size(), f);
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), f);
    // A write error on buffered data can first show up when the file is closed, so the close
    // result decides the exit code.
    if (std::fclose(f) != 0) {
        std::perror(argv[4]);
        return 1;
    }
    return 0;
}
