// The OBJ reader's parts that tests and fuzz targets reach directly.
#pragma once

#include "mesh/model.h"

#include <istream>
#include <string>
#include <vector>

// Splits text at the characters of `delimiters`. A run of delimiters separates two tokens once;
// a delimiter at the very start yields one empty first token; delimiters at the end yield none.
std::vector<std::string> splitTokens(const std::string& text, const std::string& delimiters);

// What loading one file met that a user should hear about. It only describes the file: the
// model's lists are the same whether anyone looks at it or not.
struct ObjReport {
    int openError = 0;         // errno of a failed open, 0 when the file was opened
    bool isDirectory = false;  // the path names a directory, which reads as no lines at all
    long lineCount = 0;        // lines read; the empty rest after a final line feed is none
    long skippedTriangles = 0; // fan triangles left out for a vertex index out of range
    long cutLineCount = 0;     // lines longer than the 1023 characters that count
};

// Reads OBJ text from an open stream into the model's lists, line by line to the end of the
// stream or the first read error; loadObj opens the file and hands it here.
void readObj(Model& model, std::istream& in);
void readObj(Model& model, std::istream& in, ObjReport& report);

// Model::loadObj with what it met: opens the file or pipe, prints the loader's message on
// standard output when it cannot, and reads it.
ObjReport loadObjReporting(Model& model, const char* path);
