// Ids of the sound tests' resources.
#pragma once
#define IDW_TEST_CHIME 201
