// The page's half of the game's web backend (src/backends/web): the canvas and its drawing, the
// pointer, Web Audio sound, the message box, the browser's storage, the frame clock and the test
// hook's trace element. web/platform.js calls into the object made here (Module.web).
'use strict';

function createQuorvaneWeb(canvas, trace) {
  var ctx = canvas.getContext('2d', { alpha: false });
  var params = new URLSearchParams(location.search);
  var decoder = new TextDecoder('utf-8');
  var encoder = new TextEncoder();

  // --- the viewport: the canvas fills it; the engine's screen is its CSS size
  var safeProbe = document.getElementById('safe-area');
  function screen() {
    var rect = canvas.getBoundingClientRect();
    var insets = [0, 0, 0, 0];
    if (safeProbe) {
      var style = getComputedStyle(safeProbe);
      insets = [style.paddingLeft, style.paddingRight, style.paddingTop, style.paddingBottom].map(parseFloat);
    }
    return { width: Math.max(1, Math.round(rect.width)), height: Math.max(1, Math.round(rect.height)), insets: insets };
  }

  // --- the frame clock: the browser's animation frames, their times kept for measurements
  var lastFrame = null;
  var frameTimes = [];
  // how long each of the game's frames took to compute and draw, in milliseconds
  var workTimes = [];
  var woke = null;
  function nextFrame(wakeUp) {
    if (woke !== null) {
      workTimes.push(performance.now() - woke);
      if (workTimes.length > 4000) workTimes.splice(0, workTimes.length - 4000);
    }
    requestAnimationFrame(function (now) {
      var seconds = lastFrame === null ? 0 : (now - lastFrame) / 1000;
      lastFrame = now;
      frameTimes.push(now);
      if (frameTimes.length > 4000) frameTimes.splice(0, frameTimes.length - 4000);
      woke = performance.now();
      wakeUp(seconds);
    });
  }

  // --- drawing
  // Pictures are the game's SVG documents, rendered by the browser into offscreen canvases at
  // the device-pixel size a draw needs, tinted there, and kept in a bounded cache. A picture
  // drawn at the size it had in the frame before gets a raster of exactly that size, copied pixel
  // for pixel (the cheap case for the browser, and the sharpest); one whose size is changing (a
  // popup growing in) gets one in steps of a quarter octave, so it does not render on every frame.
  var kCachePixels = 16 * 1024 * 1024;
  var kMaxRaster = 4096;
  var kSnapPixels = 256 * 256;
  // NanumGothic Bold's metrics (hhea ascent 920, descent 230, no line gap, 1000 units to the em), as
  // the desktop's font renderer rounds them to whole pixels.
  var kAscent = 0.92, kLineSkip = 1.15;
  var pictures = [];
  var rasters = new Map();
  var rasterPixels = 0;
  var rastersMade = 0;
  var fontReady = false;
  var font = new FontFace('QuorvaneText', 'url(fonts/NanumGothicBold.ttf)', {weight: 'bold'});
  font.load().then(function () {
    document.fonts.add(font);
    fontReady = true;
  }, function (error) {
    console.warn('The game font did not load; texts use the browser\'s own', error);
    fontReady = true;
  });
  var scaleX = 1, scaleY = 1, cssHeight = 1;
  var framesDrawn = 0;

  function bucket(pixels) {
    var steps = Math.ceil(Math.log2(Math.max(1, pixels)) * 4 - 1e-6);
    return Math.min(kMaxRaster, Math.max(1, Math.ceil(Math.pow(2, steps / 4))));
  }

  function channel(v) {
    return v > 0 ? (v >= 1 ? 255 : Math.round(v * 255)) : 0;
  }

  function raster(picture, width, height, r, g, b, exact) {
    var w = exact ? Math.min(kMaxRaster, Math.max(1, Math.round(width))) : bucket(width);
    var h = exact ? Math.min(kMaxRaster, Math.max(1, Math.round(height))) : bucket(height);
    var key = picture.id + ':' + w + 'x' + h + ':' + r + ',' + g + ',' + b;
    var found = rasters.get(key);
    if (found) {
      rasters.delete(key);
      rasters.set(key, found);
      return found;
    }
    var c = document.createElement('canvas');
    c.width = w;
    c.height = h;
    var cc = c.getContext('2d');
    cc.drawImage(picture.image, 0, 0, w, h);
    if (r !== 255 || g !== 255 || b !== 255) {
      // the colour multiplies the picture's, its alpha stays the picture's
      cc.globalCompositeOperation = 'multiply';
      cc.fillStyle = 'rgb(' + r + ',' + g + ',' + b + ')';
      cc.fillRect(0, 0, w, h);
      cc.globalCompositeOperation = 'destination-in';
      cc.drawImage(picture.image, 0, 0, w, h);
    }
    rasters.set(key, c);
    rasterPixels += w * h;
    rastersMade++;
    while (rasterPixels > kCachePixels && rasters.size > 1) {
      var oldest = rasters.keys().next().value;
      var gone = rasters.get(oldest);
      rasterPixels -= gone.width * gone.height;
      rasters.delete(oldest);
    }
    return c;
  }

  // The picture's unit square (u right, v up, -0.5..0.5) as far as the fill shows it, as a path in
  // the drawing's space (y down): from the left, from the bottom, or clockwise from the bottom.
  function fillPath(fill, method) {
    ctx.beginPath();
    if (method === 1) {
      ctx.rect(-0.5, 0.5 - fill, 1, fill);
    } else if (method === 2) {
      var end = fill * 360;
      var boundary = function (degrees) {
        var rad = degrees * Math.PI / 180;
        var dx = -Math.sin(rad), dy = -Math.cos(rad);
        var t = 0.5 / Math.max(Math.abs(dx), Math.abs(dy));
        return [dx * t, dy * t];
      };
      ctx.moveTo(0, 0);
      ctx.lineTo(0, 0.5);
      [45, 135, 225, 315].forEach(function (corner) {
        if (corner < end) {
          var p = boundary(corner);
          ctx.lineTo(p[0], -p[1]);
        }
      });
      var last = boundary(end);
      ctx.lineTo(last[0], -last[1]);
      ctx.closePath();
    } else {
      ctx.rect(-0.5, -0.5, fill, 1);
    }
  }

  // The drawing's space: the unit square centred on the point, turned counter-clockwise on the
  // y-up screen, `w` by `h` device pixels (negative mirrors).
  function place(cx, cy, w, h, rotation) {
    var rad = rotation * Math.PI / 180, cos = Math.cos(rad), sin = Math.sin(rad);
    ctx.setTransform(cos * w, -sin * w, sin * h, cos * h, cx * scaleX, (cssHeight - cy) * scaleY);
  }

  var textWidths = new Map();
  function textWidth(line, pixels) {
    var key = pixels + ':' + line;
    var w = textWidths.get(key);
    if (w === undefined) {
      w = ctx.measureText(line).width;
      if (textWidths.size > 4000) textWidths.clear();
      textWidths.set(key, w);
    }
    return w;
  }

  var draw = {
    register: function (name, bytes) {
      var image = new Image();
      var picture = { id: pictures.length, name: name, image: image, loaded: false, sizes: new Map() };
      image.onload = function () { picture.loaded = true; };
      image.onerror = function () {
        console.warn('The picture ' + name + ' cannot be shown');
        picture.loaded = true;
      };
      image.src = URL.createObjectURL(new Blob([bytes], { type: 'image/svg+xml' }));
      pictures.push(picture);
      return picture.id;
    },
    ready: function () {
      return fontReady && pictures.every(function (p) { return p.loaded; });
    },
    begin: function (r, g, b, a) {
      var s = screen();
      var ratio = window.devicePixelRatio || 1;
      var w = Math.max(1, Math.round(s.width * ratio)), h = Math.max(1, Math.round(s.height * ratio));
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
      }
      scaleX = w / s.width;
      scaleY = h / s.height;
      cssHeight = s.height;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.globalCompositeOperation = 'copy';
      ctx.fillStyle = 'rgba(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ',' + channel(a) / 255 + ')';
      ctx.fillRect(0, 0, w, h);
      ctx.globalCompositeOperation = 'source-over';
      ctx.imageSmoothingEnabled = true;
      // each raster is made at about the size it is drawn, so plain bilinear sampling keeps it sharp
      ctx.imageSmoothingQuality = 'low';
    },
    end: function () {
      if (framesDrawn++ === 0) document.body.classList.add('running');
    },
    picture: function (id, cx, cy, w, h, rotation, r, g, b, a, fill, method) {
      var picture = pictures[id];
      if (!picture || !picture.loaded || !(a > 0)) return;
      var dw = w * scaleX, dh = h * scaleY;
      var size = Math.round(Math.abs(dw)) + 'x' + Math.round(Math.abs(dh));
      var seen = picture.sizes.get(size);
      var exact = seen !== undefined && seen >= framesDrawn - 1;
      if (picture.sizes.size > 64) picture.sizes.clear();
      picture.sizes.set(size, framesDrawn);
      var image = raster(picture, Math.abs(dw), Math.abs(dh), channel(r), channel(g), channel(b), exact);
      ctx.globalAlpha = Math.min(1, a);
      if (rotation === 0 && fill >= 1 && dw > 0 && dh > 0) {
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        var left = cx * scaleX - dw / 2, top = (cssHeight - cy) * scaleY - dh / 2;
        // A large picture (a background, a panel) at its raster's size is copied to whole pixels,
        // which the browser does far faster than a resampled draw; small ones keep their place to
        // the fraction of a pixel, as the desktop draws them.
        if (exact && dw * dh >= kSnapPixels)
          ctx.drawImage(image, Math.round(left), Math.round(top));
        else
          ctx.drawImage(image, left, top, dw, dh);
        return;
      }
      place(cx, cy, dw, dh, rotation);
      if (fill < 1) {
        ctx.save();
        fillPath(fill, method);
        ctx.clip();
        ctx.drawImage(image, -0.5, -0.5, 1, 1);
        ctx.restore();
      } else {
        ctx.drawImage(image, -0.5, -0.5, 1, 1);
      }
    },
    rect: function (cx, cy, w, h, rotation, r, g, b, a, fill, method) {
      ctx.globalAlpha = 1;
      ctx.fillStyle = 'rgba(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ',' + channel(a) / 255 + ')';
      place(cx, cy, w * scaleX, h * scaleY, rotation);
      if (fill < 1) {
        fillPath(fill, method);
        ctx.fill();
      } else {
        ctx.fillRect(-0.5, -0.5, 1, 1);
      }
    },
    text: function (text, cx, cy, sx, sy, rotation, size, maxWidth, wrap, align, r, g, b, a) {
      var pixels = Math.min(512, Math.round(size * scaleY));
      if (pixels < 1 || !(a > 0)) return;
      // the game's texts are bold, as on the desktop
      ctx.font = 'bold ' + pixels + 'px QuorvaneText, sans-serif';
      var lines = text.split('\n');
      // a line wider than the box breaks at its last space that fits, as on the desktop
      if (wrap && maxWidth > 0) {
        var room = maxWidth * scaleX / (scaleX / scaleY);
        lines = [].concat.apply([], lines.map(function (line) {
          var out = [], current = '';
          line.split(' ').forEach(function (word) {
            var candidate = current === '' ? word : current + ' ' + word;
            if (current !== '' && textWidth(candidate, pixels) > room) {
              out.push(current);
              current = word;
            } else {
              current = candidate;
            }
          });
          out.push(current);
          return out;
        }));
      }
      var widths = lines.map(function (line) { return textWidth(line, pixels); });
      var boxWidth = Math.max.apply(null, widths);
      // a text wider than it may be is drawn at the size that fits
      var limit = maxWidth * scaleX;
      if (limit > 0 && boxWidth * (scaleX / scaleY) > limit) {
        pixels = Math.max(1, Math.floor(pixels * limit / (boxWidth * (scaleX / scaleY))));
        ctx.font = 'bold ' + pixels + 'px QuorvaneText, sans-serif';
        widths = lines.map(function (line) { return textWidth(line, pixels); });
        boxWidth = Math.max.apply(null, widths);
      }
      var ascent = Math.ceil(kAscent * pixels), skip = Math.ceil(kLineSkip * pixels);
      var height = skip * lines.length;
      // the object's horizontal scale relative to its vertical one squashes the text
      var squash = (sy !== 0 ? Math.abs(sx / sy) : 1) * (scaleX / scaleY);
      var shown = boxWidth * squash;
      var left = align === 0 ? 0 : align === 2 ? -shown : -shown / 2;
      var rad = rotation * Math.PI / 180, cos = Math.cos(rad), sin = Math.sin(rad);
      var ax = cx * scaleX, ay = (cssHeight - cy) * scaleY;
      // turned about the anchor; a mirrored text is flipped within its own box
      var mid = left + shown / 2;
      var flip = sx < 0 ? -1 : 1;
      ctx.setTransform(cos * squash * flip, -sin * squash * flip, sin, cos, ax + cos * mid, ay - sin * mid);
      ctx.globalAlpha = Math.min(1, a);
      ctx.fillStyle = 'rgb(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ')';
      ctx.textBaseline = 'alphabetic';
      ctx.textAlign = 'left';
      for (var i = 0; i < lines.length; i++) {
        var x = align === 0 ? -boxWidth / 2 : align === 2 ? boxWidth / 2 - widths[i] : -widths[i] / 2;
        ctx.fillText(lines[i], x, -height / 2 + i * skip + ascent);
      }
    },
  };

  // --- the pointer: the first finger only, or the mouse's left button
  var queue = [];
  var active = null;
  function point(e, kind) {
    var rect = canvas.getBoundingClientRect();
    queue.push([kind, e.clientX - rect.left, rect.height - (e.clientY - rect.top), e.pointerType === 'mouse' ? 0 : 1]);
  }
  canvas.addEventListener('pointerdown', function (e) {
    // a mouse press lets the page start sound; a finger does so only as it lifts (touchend)
    if (e.pointerType === 'mouse') sound.unlock();
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    if (active !== null) return;
    active = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (ignored) { /* a pointer already gone */ }
    point(e, 0);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', function (e) {
    // the mouse moves without a press as well, as on the desktop
    if (e.pointerId === active || (active === null && e.pointerType === 'mouse')) point(e, 1);
  });
  function release(kind) {
    return function (e) {
      if (e.pointerId !== active) return;
      active = null;
      point(e, kind);
    };
  }
  canvas.addEventListener('pointerup', release(2));
  canvas.addEventListener('pointercancel', release(3));
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  window.addEventListener('blur', function () {
    if (active === null) return;
    active = null;
    queue.push([3, 0, 0, 0]);
  });
  // --- the keys the game reads, as the Key enum numbers them (Left, Right, Up, Down, Space,
  // Return, Escape, Tab); each event is kind (0 down, 1 up, 2 the page lost the focus), key, repeat
  var keyQueue = [];
  var keyCodes = { ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, ' ': 4, Enter: 5, Escape: 6, Tab: 7 };
  function keyEvent(kind) {
    return function (e) {
      var key = keyCodes[e.key];
      if (key === undefined || e.altKey || e.ctrlKey || e.metaKey) return;
      keyQueue.push([kind, key, e.repeat ? 1 : 0]);
      e.preventDefault();  // the arrows and Space would scroll the page, Tab would leave the canvas
    };
  }
  window.addEventListener('keydown', keyEvent(0));
  window.addEventListener('keyup', keyEvent(1));
  window.addEventListener('blur', function () { keyQueue.push([2, 0, 0]); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') keyQueue.push([2, 0, 0]);
  });
  var input = {
    take: function (max) { return queue.splice(0, max); },
    takeKeys: function (max) { return keyQueue.splice(0, max); },
  };

  // --- sound: browsers start it only after the player's first touch or click, so the context that
  // plays is made then; clips are decoded before that by an offline context, which needs no touch.
  // Until then each channel keeps what it was asked to play, and the music starts on the touch.
  var audio = null;
  var decoding = null;
  var buffers = [];
  var channels = [];
  function offlineDecoder() {
    if (!decoding) {
      var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (Offline) decoding = new Offline(2, 1, 48000);
    }
    return decoding;
  }
  function connect(ch) {
    if (ch.gainNode || !audio) return;
    ch.gainNode = audio.createGain();
    ch.gainNode.gain.value = ch.gain;
    ch.gainNode.connect(audio.destination);
  }
  function startMain(ch) {
    var want = ch.wanted, buffer = want && buffers[want.clip];
    if (!buffer || !audio) return;
    connect(ch);
    ch.wanted = null;
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.loop = want.loop;
    source.connect(ch.gainNode);
    source.start();
    ch.source = source;
  }
  var sound = {
    unlock: function () {
      if (!audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio = new Context();
        channels.forEach(function (ch) { if (ch) startMain(ch); });
      }
      if (audio.state !== 'running') audio.resume();
    },
    load: function (path, bytes) {
      var id = buffers.length;
      buffers.push(null);
      var d = offlineDecoder();
      if (!d) return id;
      d.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength)).then(function (decoded) {
        buffers[id] = decoded;
        channels.forEach(function (ch) { if (ch && ch.wanted && ch.wanted.clip === id) startMain(ch); });
      }, function () {
        console.warn('The sound ' + path + ' cannot be played in this browser');
      });
      return id;
    },
    channel: function () {
      var ch = { gain: 1, gainNode: null, source: null, wanted: null };
      connect(ch);
      channels.push(ch);
      return channels.length - 1;
    },
    destroy: function (c) {
      sound.stop(c);
      var ch = channels[c];
      if (ch && ch.gainNode) ch.gainNode.disconnect();
      channels[c] = null;
    },
    play: function (c, clip, loop) {
      var ch = channels[c];
      if (!ch) return;
      sound.stop(c);
      // started now, or as soon as the clip is decoded and the sound unlocked
      ch.wanted = { clip: clip, loop: loop };
      startMain(ch);
    },
    stop: function (c) {
      var ch = channels[c];
      if (!ch) return;
      ch.wanted = null;
      if (ch.source) {
        try { ch.source.stop(); } catch (ignored) { /* never started */ }
        ch.source.disconnect();
        ch.source = null;
      }
    },
    gain: function (c, gain) {
      var ch = channels[c];
      if (!ch) return;
      ch.gain = gain;
      if (ch.gainNode) ch.gainNode.gain.value = gain;
    },
    oneShot: function (c, clip, scale) {
      var ch = channels[c];
      // one-shots asked for before the sound is unlocked are dropped, not played all at once later
      if (!ch || !audio || audio.state !== 'running' || !buffers[clip]) return;
      connect(ch);
      var source = audio.createBufferSource();
      source.buffer = buffers[clip];
      var level = audio.createGain();
      level.gain.value = scale;
      source.connect(level);
      level.connect(ch.gainNode);
      source.onended = function () { level.disconnect(); };
      source.start();
    },
  };
  ['touchend', 'pointerup', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, sound.unlock, { passive: true });
  });

  // --- the message box: a small dialog with the two buttons
  var answers = [];
  function messageBox(id, title, message, yes, no) {
    var box = document.createElement('div');
    box.className = 'message-box';
    box.setAttribute('role', 'dialog');
    var panel = document.createElement('div');
    var heading = document.createElement('h2');
    heading.textContent = title;
    var text = document.createElement('p');
    text.textContent = message;
    var buttons = document.createElement('div');
    [[no, false], [yes, true]].forEach(function (choice) {
      var button = document.createElement('button');
      button.textContent = choice[0];
      button.dataset.answer = choice[1] ? 'yes' : 'no';
      button.addEventListener('click', function () {
        answers.push({ id: id, yes: choice[1] });
        box.remove();
      });
      buttons.appendChild(button);
    });
    panel.append(heading, text, buttons);
    box.appendChild(panel);
    document.body.appendChild(box);
  }

  // --- storage: the game's keys in localStorage, under its own prefix
  var kPrefix = 'quorvane:';
  var store = {
    read: function (key) {
      try {
        var value = localStorage.getItem(kPrefix + key);
        return value === null ? null : encoder.encode(value);
      } catch (e) {
        return null;
      }
    },
    write: function (key, bytes) {
      try {
        localStorage.setItem(kPrefix + key, decoder.decode(bytes));
        return true;
      } catch (e) {
        console.warn('Cannot store ' + key, e);
        return false;
      }
    },
    remove: function (key) {
      try {
        localStorage.removeItem(kPrefix + key);
        return true;
      } catch (e) {
        return false;
      }
    },
    clear: function () {
      try {
        var mine = [];
        for (var i = 0; i < localStorage.length; i++) {
          var k = localStorage.key(i);
          if (k && k.indexOf(kPrefix) === 0) mine.push(k);
        }
        mine.forEach(function (k) { localStorage.removeItem(k); });
        return true;
      } catch (e) {
        return false;
      }
    },
  };

  return {
    nextFrame: nextFrame,
    frameTimes: frameTimes,
    workTimes: workTimes,
    rasterCount: function () { return { made: rastersMade, cached: rasters.size, pixels: rasterPixels }; },
    screen: screen,
    draw: draw,
    input: input,
    sound: sound,
    messageBox: messageBox,
    store: store,
    takeAnswer: function () { return answers.shift() || null; },
    language: function () { return navigator.language || 'en'; },
    param: function (name) { return params.get(name); },
    utf8: function (heap, ptr, length) { return decoder.decode(heap.subarray(ptr, ptr + length)); },
    traceLine: function (text) { if (trace) trace.append(text); },
    traceDone: function (status, error) {
      if (!trace) return;
      if (error) trace.setAttribute('data-error', error);
      trace.setAttribute('data-done', String(status));
    },
  };
}
