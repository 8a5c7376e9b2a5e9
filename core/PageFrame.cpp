#include "PageFrame.h"
