/*
 * Marks functions the library exports, even when built with hidden visibility.
 */
#pragma once
#define PLATXPS_API __attribute__((visibility("default")))
