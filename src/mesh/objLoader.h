// The OBJ reader's parts that tests and fuzz targets reach directly.
#pragma once

#include "mesh/model.h"

#include <istream>
#include <string>
#include <vector>

// Splits text at the characters of `delimiters`. A run of delimiters separates two tokens once;
// a delimiter at the very start yields one empty first token; delimiters at the end yield none.
std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters);

// Reads OBJ text from an open stream into the model's lists, line by line to the end of the
// stream or the first read error; loadObj opens the file and hands it here.
void readObj(Model& model, std::istream& in);
