// Model construction: every field starts at its default and the mesh comes from the file.
#include "mesh/model.h"

Model::Model(const char* path)
{
    loadObj(path);
}
