#include "DownloadTime.h"
