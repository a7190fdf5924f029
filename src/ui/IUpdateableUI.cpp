#include "ui/IUpdateableUI.h"
