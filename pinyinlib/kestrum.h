/* libKestrum: pinyin of GBK text and a few network and machine queries.
 *
 * Strings are zero-terminated 8-bit texts. A text answer belongs to the library: it stays valid until the
 * same thread calls the same function again; copy it to keep it longer, never free it. An empty answer is
 * a pointer to a zero byte. Boolean answers are 1 or 0. Every function may be called on any thread. */
#ifndef KESTRUM_H
#define KESTRUM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KESTRUM_API __attribute__((visibility("default")))

/* Pinyin of a GBK text: the initials when flag is 0, else the syllables joined by one blank. */
KESTRUM_API const char* ZQ_GetPY(const char* text, int32_t flag);
/* Hardware address of a network adapter (low byte of index, 0 first; past the last gives the last), as
 * 12 upper-case hexadecimal digits. */
KESTRUM_API const char* ZQ_GetMAC(int32_t index);
/* Processor signature (kind 1), brand string (2) or vendor (3); low byte of kind. */
KESTRUM_API const char* ZQ_GetCPUID(int32_t kind);
/* Serial number of the first hard disk. */
KESTRUM_API const char* ZQ_GetDiskSN(void);
/* Volume serial number as 8 hexadecimal digits (kind 1) or label (kind 2) of a drive; the letter C is
 * the root file system. Low bytes of letter and kind. */
KESTRUM_API const char* ZQ_GetDriveInfo(int32_t letter, int32_t kind);
/* One ICMP echo to a dotted IPv4 address; the low 16 bits of timeout are milliseconds. */
KESTRUM_API uint8_t ZQ_Ping(const char* address, int32_t timeout);
/* The computer's host name. */
KESTRUM_API const char* ZQ_HostName(void);
/* The computer's first IPv4 address, dotted. */
KESTRUM_API const char* ZQ_LocalIP(void);
/* All IPv4 addresses of the computer, dotted, joined by ",". */
KESTRUM_API const char* ZQ_LocalIPs(void);
/* Name of the user the process runs as. */
KESTRUM_API const char* ZQ_GetNetUser(void);
/* Sets the local clock from a date with an optional time (the locale's formats or ISO 8601); 1 only when
 * the clock was set. */
KESTRUM_API uint8_t ZQ_SetSystemTime(const char* datetime);

/* Pointer types for callers that look the functions up by name. */
typedef const char* (*ZQ_GetPY_fn)(const char*, int32_t);
typedef const char* (*ZQ_GetMAC_fn)(int32_t);
typedef const char* (*ZQ_GetCPUID_fn)(int32_t);
typedef const char* (*ZQ_GetDiskSN_fn)(void);
typedef const char* (*ZQ_GetDriveInfo_fn)(int32_t, int32_t);
typedef uint8_t (*ZQ_Ping_fn)(const char*, int32_t);
typedef const char* (*ZQ_HostName_fn)(void);
typedef const char* (*ZQ_LocalIP_fn)(void);
typedef const char* (*ZQ_LocalIPs_fn)(void);
typedef const char* (*ZQ_GetNetUser_fn)(void);
typedef uint8_t (*ZQ_SetSystemTime_fn)(const char*);

#ifdef __cplusplus
}
#endif

#endif
