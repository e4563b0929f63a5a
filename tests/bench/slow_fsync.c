/* slow_fsync.c - a slow disk for the timing benchmark: preloaded into a Wine
 * session (LD_PRELOAD), it makes every fsync and fdatasync of that session
 * take KELORA_BENCH_FSYNC_MS milliseconds longer, as on a slow USB stick,
 * where FlushFileBuffers waits for the stick's own write. Linux only; built
 * by scripts/benchmark, never shipped. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>

static void stall(void) {
  const char* text = getenv("KELORA_BENCH_FSYNC_MS");
  const long ms = text != NULL ? atol(text) : 0;
  if (ms <= 0) return;
  struct timespec left = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&left, &left) != 0) {
  }
}

int fsync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
  stall();
  return real(fd);
}

int fdatasync(int fd) {
  static int (*real)(int);
  if (real == NULL) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
  stall();
  return real(fd);
}
