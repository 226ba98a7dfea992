#pragma once
// Raised by the checked arrays when an element number lies outside them.
#include <stdexcept>
#include <string>

class OutOfBoundsException : public std::out_of_range {
public:
    explicit OutOfBoundsException(const std::string& what) : std::out_of_range(what) {}
};
