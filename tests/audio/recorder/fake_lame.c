/* A stand-in for the LAME library with its nine entry points, for the recorder's tests
   of what LAME itself cannot be made to do: lame_init failing (FAKE_LAME_INIT_FAILS set),
   and whether lame_close is called. Each call it gets is noted in FAKE_LAME_LOG. */
#include <stdio.h>
#include <stdlib.h>

static int handle;

static void note(const char* what, int value)
{
    const char* path = getenv("FAKE_LAME_LOG");
    FILE* f = path ? fopen(path, "a") : NULL;
    if (f) {
        fprintf(f, "%s %d\n", what, value);
        fclose(f);
    }
}

void* lame_init(void)
{
    note("init", 0);
    return getenv("FAKE_LAME_INIT_FAILS") ? NULL : &handle;
}
int lame_close(void* h) { note("close", h == &handle); return 0; }
int lame_set_num_channels(void* h, int n) { (void)h; note("channels", n); return 0; }
int lame_set_in_samplerate(void* h, int n) { (void)h; note("rate", n); return 0; }
int lame_set_brate(void* h, int n) { (void)h; note("brate", n); return 0; }
int lame_set_mode(void* h, int n) { (void)h; note("mode", n); return 0; }
int lame_init_params(void* h) { (void)h; return 0; }
int lame_encode_buffer_interleaved(void* h, short* pcm, int n, unsigned char* out, int size)
{
    (void)h; (void)pcm; (void)out; (void)size;
    return n > 0 ? 1 : 0;
}
int lame_encode_flush(void* h, unsigned char* out, int size) { (void)h; (void)out; (void)size; return 0; }
