#include "fenster.h"
