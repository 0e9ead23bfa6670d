#pragma once
#ifdef PLATCOM_BUILDING
#define PLATCOM_API __attribute__((visibility("default")))
#else
#define PLATCOM_API __attribute__((visibility("default")))
#endif
