// A value under HKEY_CURRENT_USER read and written whole, as its type and
// bytes (STOREDVALUE, setuprules.h): what the installer keeps and gives
// back, and what velmora-settings keeps across a preview.
#pragma once
#include "setuprules.h"

// The value NAME of the key KEYNAME; absent when either is missing.
STOREDVALUE READSTORED(const char* KEYNAME, const char* NAME);

// Writes VALUE as NAME of KEYNAME (made when missing), or deletes NAME
// when VALUE is absent.
void WRITESTORED(const char* KEYNAME, const char* NAME, const STOREDVALUE& VALUE);

// A REG_DWORD of NUMBER.
STOREDVALUE DWORDVALUE(uint32_t NUMBER);
