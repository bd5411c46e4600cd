#pragma once
// The page's side of the web backend: functions of web/platform.js (an emscripten JavaScript
// library), which hands them to the page's QuorvaneWeb object (web/quorvane-web.js). Every
// position is in the engine's logical pixels (CSS pixels, origin lower-left, y up) unless said.
#include <cstdint>

extern "C" {

// --- frames and the viewport
// Waits for the browser's next animation frame; the seconds since the one before (0 at first).
double qv_wait_frame();
// The viewport's CSS size, and the safe-area insets (left, right, top, bottom).
void qv_screen(int* width, int* height, float* insets);

// --- drawing on the canvas
void qv_begin_frame(float r, float g, float b, float a);
void qv_end_frame();
int qv_picture_register(const char* name, const char* file);
// fillMethod: 0 horizontal, 1 vertical, 2 radial 360
void qv_draw_picture(int picture, float cx, float cy, float w, float h, float rotation, float r, float g, float b,
                     float a, float fill, int fillMethod);
void qv_draw_rect(float cx, float cy, float w, float h, float rotation, float r, float g, float b, float a,
                  float fill, int fillMethod);
// align: 0 left, 1 centre, 2 right
// maxWidth: the widest the text may be drawn (CSS pixels); a wider one is drawn smaller (0: no
// limit); with wrap 1, its lines first break between words
void qv_draw_text(const char* text, int length, float cx, float cy, float sx, float sy, float rotation,
                  float fontSize, float maxWidth, int wrap, int align, float r, float g, float b, float a);
// True once every registered picture and the fonts can be drawn.
int qv_art_ready();

// --- pointer: each event is kind (0 down, 1 move, 2 up, 3 cancel), x, y, isTouch
int qv_poll_pointer(float* events, int maxEvents);
// --- keys: each event is kind (0 down, 1 up, 2 the page lost the focus), key (as Key numbers
// them), repeat
int qv_poll_keys(int* events, int maxEvents);

// --- sound
int qv_audio_load(const char* file);
int qv_channel_create();
void qv_channel_destroy(int channel);
void qv_channel_play(int channel, int clip, int loop);
void qv_channel_stop(int channel);
void qv_channel_gain(int channel, float gain);
void qv_channel_one_shot(int channel, int clip, float scale);

// --- the message box: answers come back by id (yes 1, no 0), -1 when there is none
void qv_message_box(int id, const char* title, const char* message, const char* yes, const char* no);
int qv_poll_answer(int* yes);

// --- the device
// The browser's language ("ko-KR") into buffer; its length.
int qv_language(char* buffer, int capacity);

// --- storage: the browser's localStorage under the game's prefix
// The value's stored text, in a buffer the caller frees (malloc'd), or null when absent.
char* qv_store_read(const char* key, int* length);
// 0 when the browser refused to store it (full, or storage switched off).
int qv_store_write(const char* key, const char* value, int length);
int qv_store_delete(const char* key);
int qv_store_delete_all();
}

extern "C" {
// --- the page's address: the value of query parameter `name` into buffer; its length, or -1
// when the address has no such parameter
int qv_param(const char* name, char* buffer, int capacity);
// --- the test hook's trace element: a line of text appended; the run's exit status set
void qv_trace_line(const char* text, int length);
void qv_trace_done(int status, const char* error);
}
