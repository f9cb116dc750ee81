// Finding the setup program's variables in its parameter block.
#pragma once

#include "ludobox/LbInstaller.h"

// Copies the value of the variable whose table name is "%" name "%" into out
// (LB_SETUP_VALUE_BUFFER_SIZE bytes). The empty text when there is none, when the
// name is too long, or when the value does not fit the buffer.
void LookupVariable(const SetupParams* block, const char* name, char* out);
