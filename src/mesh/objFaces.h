// Face lines: polygon corners read into index triples and cut into triangle fans.
#pragma once

#include "mesh/model.h"
#include "mesh/objLoader.h"

#include <string_view>

// A polygon r1, r2, ..., rn becomes the fan (r1, r2, r3), (r1, r3, r4), ..., (r1, rn-1, rn). The
// references are the tokens after the keyword, cut as splitTokens cuts them at " \t.\r\n": the
// point separates too, so "1.5" names the corners 1 and 5.
// Returns the number of fan triangles left out because they name a vertex that is not there.
int readFaceLine(Model& model, std::string_view line);

// Adds why the face line left triangles out, or holds a '.' inside a reference, to `problems`.
// Called after readFaceLine on the same line, only when it left something out or the line has a
// '.', so that the common line costs nothing more.
void describeFaceLine(const Model& model, std::string_view line, long lineNumber,
                      LineProblem (&problems)[faceProblemCount]);
