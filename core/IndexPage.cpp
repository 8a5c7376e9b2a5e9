#include "IndexPage.h"
