#include "ListReader.h"
