// The functions the game's C++ calls on the page (declared in src/backends/web/WebPage.h). Each
// hands over to the page's QuorvaneWeb object (quorvane-web.js), which holds the canvas, the
// pointer, the sound and the storage; this file only converts what crosses between the two.
mergeInto(LibraryManager.library, {
  qv_wait_frame__sig: 'd',
  qv_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.web.nextFrame(wakeUp);
    });
  },
  qv_screen: function (width, height, insets) {
    var s = Module.web.screen();
    HEAP32[width >> 2] = s.width;
    HEAP32[height >> 2] = s.height;
    for (var i = 0; i < 4; i++) HEAPF32[(insets >> 2) + i] = s.insets[i];
  },
  qv_begin_frame: function (r, g, b, a) { Module.web.draw.begin(r, g, b, a); },
  qv_end_frame: function () { Module.web.draw.end(); },
  qv_picture_register: function (name, file) {
    return Module.web.draw.register(UTF8ToString(name), FS.readFile(UTF8ToString(file)));
  },
  qv_draw_picture: function (id, cx, cy, w, h, rot, r, g, b, a, fill, method) {
    Module.web.draw.picture(id, cx, cy, w, h, rot, r, g, b, a, fill, method);
  },
  qv_draw_rect: function (cx, cy, w, h, rot, r, g, b, a, fill, method) {
    Module.web.draw.rect(cx, cy, w, h, rot, r, g, b, a, fill, method);
  },
  qv_draw_text: function (text, length, cx, cy, sx, sy, rot, size, maxWidth, wrap, align, r, g, b, a) {
    Module.web.draw.text(Module.web.utf8(HEAPU8, text, length), cx, cy, sx, sy, rot, size, maxWidth, wrap, align,
                         r, g, b, a);
  },
  qv_art_ready: function () { return Module.web.draw.ready() ? 1 : 0; },
  qv_poll_pointer: function (events, max) {
    var list = Module.web.input.take(max);
    for (var i = 0; i < list.length; i++)
      for (var k = 0; k < 4; k++) HEAPF32[(events >> 2) + i * 4 + k] = list[i][k];
    return list.length;
  },
  qv_poll_keys: function (events, max) {
    var list = Module.web.input.takeKeys(max);
    for (var i = 0; i < list.length; i++)
      for (var k = 0; k < 3; k++) HEAP32[(events >> 2) + i * 3 + k] = list[i][k];
    return list.length;
  },
  qv_audio_load: function (file) {
    var path = UTF8ToString(file);
    return Module.web.sound.load(path, FS.readFile(path));
  },
  qv_channel_create: function () { return Module.web.sound.channel(); },
  qv_channel_destroy: function (c) { Module.web.sound.destroy(c); },
  qv_channel_play: function (c, clip, loop) { Module.web.sound.play(c, clip, loop !== 0); },
  qv_channel_stop: function (c) { Module.web.sound.stop(c); },
  qv_channel_gain: function (c, gain) { Module.web.sound.gain(c, gain); },
  qv_channel_one_shot: function (c, clip, scale) { Module.web.sound.oneShot(c, clip, scale); },
  qv_message_box: function (id, title, message, yes, no) {
    Module.web.messageBox(id, UTF8ToString(title), UTF8ToString(message), UTF8ToString(yes), UTF8ToString(no));
  },
  qv_poll_answer: function (yes) {
    var answer = Module.web.takeAnswer();
    if (!answer) return -1;
    HEAP32[yes >> 2] = answer.yes ? 1 : 0;
    return answer.id;
  },
  qv_language: function (buffer, capacity) {
    var language = Module.web.language();
    stringToUTF8(language, buffer, capacity);
    return Math.min(lengthBytesUTF8(language), capacity - 1);
  },
  qv_param: function (name, buffer, capacity) {
    var value = Module.web.param(UTF8ToString(name));
    if (value === null) return -1;
    stringToUTF8(value, buffer, capacity);
    return Math.min(lengthBytesUTF8(value), capacity - 1);
  },
  qv_trace_line: function (text, length) { Module.web.traceLine(Module.web.utf8(HEAPU8, text, length)); },
  qv_trace_done: function (status, error) { Module.web.traceDone(status, UTF8ToString(error)); },
  qv_store_read: function (key, length) {
    var bytes = Module.web.store.read(UTF8ToString(key));
    if (bytes === null) return 0;
    var ptr = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, ptr);
    HEAP32[length >> 2] = bytes.length;
    return ptr;
  },
  qv_store_read__deps: ['malloc'],
  qv_store_write: function (key, value, length) {
    return Module.web.store.write(UTF8ToString(key), HEAPU8.slice(value, value + length)) ? 1 : 0;
  },
  qv_store_delete: function (key) { return Module.web.store.remove(UTF8ToString(key)) ? 1 : 0; },
  qv_store_delete_all: function () { return Module.web.store.clear() ? 1 : 0; },
});
