// The page side of the game: the canvas, the pointer and the keys, the menu
// bar, the dialogs, the sound, the stored settings and the score form. The
// game's C++ side asks for all of it through small calls (platform/web/*.cpp)
// and takes the page's events from one queue, between its own frames, so no
// event ever runs game code in the middle of a frame.
var didavavWeb = (function () {
  "use strict";
  var WIDTH = 420, HEIGHT = 300;
  var web = {
    events: [],          // [kind, ...numbers, text] for the game's message queue
    wakers: [],          // resolvers of waits that end when an event arrives
    dialogs: [],         // open dialogs, the innermost last
    menuOpen: -1,        // index of the open popup of the menu bar, or -1
    scale: 0,            // device pixels per back-buffer pixel; 0 fits the window
    presented: 0,        // frames drawn into the canvas
    firstFrame: null,    // the first frame drawn: its canvas pixels and the game's state
    stateReport: null,   // set by the C++ side: the game's state as JSON
    gameEnded: false,
  };
  var query = new URLSearchParams(typeof location !== "undefined" ? location.search : "");
  web.startTime = query.has("start-time") ? Number(query.get("start-time")) >>> 0 : null;

  function element(id) { return document.getElementById(id); }

  // --- events and waits --------------------------------------------------
  web.recent = []; // the last events, for a look when something went wrong
  web.post = function (event) {
    web.events.push(event);
    if (event[0] !== 1) {
      web.recent.push(event.join(" "));
      if (web.recent.length > 40) web.recent.shift();
    }
    web.wake();
  };
  web.wake = function () {
    var wakers = web.wakers;
    web.wakers = [];
    wakers.forEach(function (resolve) { resolve(); });
  };
  // Resolves after `ms`, or earlier when an event arrives. Once the page
  // has closed the game, its waits never end.
  web.waitForEvent = function (ms) {
    return new Promise(function (resolve) {
      if (web.closed) return;
      var timer = setTimeout(function () { if (!web.closed) resolve(); }, ms);
      web.wakers.push(function () { clearTimeout(timer); if (!web.closed) resolve(); });
    });
  };
  // The frame pacing: short waits on a timer; the picture itself is put on
  // the screen by the next animation frame.
  web.sleep = function (ms) {
    return new Promise(function (resolve) {
      setTimeout(function () { if (!web.closed) resolve(); }, ms);
    });
  };

  // --- the canvas -----------------------------------------------------------
  var canvas, context, image, pendingFrame = false;
  function layout() {
    if (!canvas) return;
    var ratio = window.devicePixelRatio || 1;
    var bars = element("menubar").offsetHeight + (document.fullscreenElement ? 0 : element("toolbar").offsetHeight + 16);
    var availableWidth = (document.fullscreenElement ? screen.width : window.innerWidth - 16) * ratio;
    var availableHeight = ((document.fullscreenElement ? screen.height : window.innerHeight) - bars) * ratio;
    var fit = Math.max(1, Math.floor(Math.min(availableWidth / WIDTH, availableHeight / HEIGHT)));
    var scale = web.scale > 0 ? Math.min(web.scale, fit) : fit;
    var cssPixel = scale / ratio; // CSS pixels per back-buffer pixel
    web.cssPixel = cssPixel;
    canvas.style.width = WIDTH * cssPixel + "px";
    canvas.style.height = HEIGHT * cssPixel + "px";
    element("game").style.width = WIDTH * cssPixel + "px";
    web.dialogs.forEach(placeDialog);
  }
  web.changeScale = function (step) {
    var ratio = window.devicePixelRatio || 1;
    var current = Math.round(web.cssPixel * ratio) || 1;
    web.scale = Math.max(1, current + step);
    layout();
  };
  web.toggleFullscreen = function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    else element("game").requestFullscreen().catch(function () {});
  };
  web.present = function (pixels) {
    // `pixels`: RGBA bytes of the whole frame, copied out of the game's memory.
    image.data.set(pixels);
    if (pendingFrame) return;
    pendingFrame = true;
    requestAnimationFrame(drawFrame);
    // A background tab gets no animation frames; its picture waits for them.
  };
  function drawFrame() {
    pendingFrame = false;
    context.putImageData(image, 0, 0);
    web.presented++;
    if (!web.firstFrame) {
      web.firstFrame = {
        pixels: Array.from(context.getImageData(0, 0, WIDTH, HEIGHT).data),
        state: web.frameState,
      };
    }
  }

  web.setCursor = function (rgba, width, height, hotX, hotY) {
    var picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    var pixels = picture.getContext("2d").createImageData(width, height);
    pixels.data.set(rgba);
    picture.getContext("2d").putImageData(pixels, 0, 0);
    canvas.style.cursor = "url(" + picture.toDataURL("image/png") + ") " + hotX + " " + hotY + ", default";
  };

  // --- pointer and keys ----------------------------------------------------
  function fieldPosition(event) {
    var rect = canvas.getBoundingClientRect();
    var x = Math.floor((event.clientX - rect.left) * WIDTH / rect.width);
    var y = Math.floor((event.clientY - rect.top) * HEIGHT / rect.height);
    var onField = x >= 0 && y >= 0 && x < WIDTH && y < HEIGHT;
    return { x: x, y: y, onField: onField };
  }
  function modifiers(event) { return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0); }
  var buttonsOnField = 0;
  function mouseButton(event, down) {
    var at = fieldPosition(event);
    var mask = [1, 4, 2][event.button] || 0;
    if (down) {
      if (web.menuOpen >= 0) { closeMenu(); return; }
      if (web.dialogs.length || !at.onField || event.target !== canvas) return;
      buttonsOnField |= mask;
      event.preventDefault();
      canvas.focus();
    } else {
      if (!(buttonsOnField & mask)) return;
      buttonsOnField &= ~mask;
    }
    web.post([2, event.button, down ? 1 : 0, at.x, at.y, at.onField ? 1 : 0, event.buttons, modifiers(event)]);
  }
  function mouseMove(event) {
    if (web.dialogs.length) return;
    var at = fieldPosition(event);
    if (!at.onField && !buttonsOnField) return;
    web.post([1, at.x, at.y, at.onField ? 1 : 0, event.buttons, modifiers(event)]);
  }
  function typing(event) {
    var target = event.target;
    return target && (target.tagName === "INPUT" || target.tagName === "TEXTAREA");
  }
  // The window's own keys, which never reach the game: the browser would
  // otherwise take F5 (reload) and F1 (help); F11 and F12 it may keep, so
  // the tool bar under the field offers the same.
  function windowKey(event) {
    var code = event.code;
    if (event.altKey && code === "F4") return "close";
    if (code === "F11" || (event.altKey && code === "Enter")) return "fullscreen";
    if (code === "F6") return "bigger";
    if (code === "F5") return "smaller";
    if (code === "F12" || (code === "KeyM" && !event.altKey && !event.ctrlKey && !web.dialogs.length && !typing(event))) return "mute";
    return null;
  }
  function keyDown(event) {
    var action = windowKey(event);
    if (action) {
      event.preventDefault();
      if (!event.repeat) runWindowAction(action);
      return;
    }
    if (menuKey(event)) return;
    var gameKey = /^(F\d+|Arrow\w+|Space)$/.test(event.code);
    if (gameKey && !typing(event) && !(web.dialogs.length && event.code === "Space")) event.preventDefault();
    if (!event.repeat) web.post([3, 1, event.code]);
  }
  function keyUp(event) {
    if (windowKey(event)) { event.preventDefault(); return; }
    web.post([3, 0, event.code]);
  }
  function runWindowAction(action) {
    if (action === "fullscreen") web.toggleFullscreen();
    else if (action === "bigger") web.changeScale(1);
    else if (action === "smaller") web.changeScale(-1);
    else if (action === "mute") web.setMuted(!web.audio.muted);
    else if (action === "close" && !web.dialogs.length) web.post([5]);
  }

  // --- the menu bar ------------------------------------------------------
  var menu = [];
  var menuItems = []; // the <li> of each popup, by entry
  web.buildMenu = function (json) {
    menu = JSON.parse(json);
    var bar = element("menubar");
    bar.textContent = "";
    menuItems = [];
    menu.forEach(function (entry, index) {
      var title = document.createElement("div");
      title.className = "menu-title";
      title.textContent = entry.text.trim() ? entry.text : "\u00a0";
      title.setAttribute("role", "menuitem");
      if (!entry.popup) title.classList.add("menu-plain");
      title.addEventListener("mousedown", function (event) {
        event.preventDefault();
        if (web.dialogs.length || !entry.popup || popup.contains(event.target)) return;
        if (web.menuOpen === index) closeMenu(); else openMenu(index, -1);
      });
      title.addEventListener("mouseenter", function () {
        if (web.menuOpen >= 0 && web.menuOpen !== index && entry.popup) openMenu(index, -1);
      });
      var popup = document.createElement("ul");
      popup.className = "menu-popup";
      popup.setAttribute("role", "menu");
      var items = [];
      (entry.items || []).forEach(function (item, itemIndex) {
        var li = document.createElement("li");
        li.textContent = item.text;
        li.setAttribute("role", "menuitem");
        // Only a pointer that moves takes the highlight: a popup opened from
        // the keyboard under a resting pointer keeps the keyboard's item.
        li.addEventListener("mousemove", function (event) {
          if (event.movementX || event.movementY) highlight(index, itemIndex);
        });
        li.addEventListener("mouseup", function (event) { event.preventDefault(); choose(item); });
        popup.appendChild(li);
        items.push(li);
      });
      title.appendChild(popup);
      bar.appendChild(title);
      menuItems.push({ title: title, popup: popup, items: items, entry: entry });
    });
  };
  var highlighted = -1;
  function highlight(entry, item) {
    var m = menuItems[entry];
    m.items.forEach(function (li, i) { li.classList.toggle("highlight", i === item); });
    highlighted = item;
  }
  function openMenu(index, item) {
    closeMenu();
    web.menuOpen = index;
    menuItems[index].title.classList.add("open");
    highlight(index, item);
  }
  function closeMenu() {
    if (web.menuOpen >= 0) menuItems[web.menuOpen].title.classList.remove("open");
    menuItems.forEach(function (m) { m.title.classList.remove("focus"); });
    web.menuOpen = -1;
    menuFocus = -1;
  }
  function choose(item) {
    closeMenu();
    if (item.id !== 65535) web.post([4, item.id]);
  }
  var menuFocus = -1; // the bar has the keyboard, on this entry (no popup open)
  function popupIndices() {
    var list = [];
    menuItems.forEach(function (m, i) { if (m.entry.popup) list.push(i); });
    return list;
  }
  function stepEntry(from, step) {
    var list = popupIndices();
    var at = list.indexOf(from);
    return list[(at + step + list.length) % list.length];
  }
  // F10 or Alt gives the bar the keyboard; the arrows walk it, Enter
  // chooses, Esc leaves it.
  var altAlone = false;
  function menuKey(event) {
    if (web.dialogs.length) return false;
    var code = event.code;
    if (code === "AltLeft" || code === "AltRight") { altAlone = true; event.preventDefault(); return false; }
    altAlone = false;
    if (code === "F10") {
      event.preventDefault();
      if (web.menuOpen >= 0 || menuFocus >= 0) closeMenu();
      else focusEntry(popupIndices()[0]);
      return true;
    }
    if (web.menuOpen < 0 && menuFocus < 0) return false;
    event.preventDefault();
    var entry = web.menuOpen >= 0 ? web.menuOpen : menuFocus;
    var items = menuItems[entry].entry.items || [];
    if (code === "Escape") {
      if (web.menuOpen >= 0) { closeMenu(); focusEntry(entry); } else closeMenu();
    } else if (code === "ArrowLeft" || code === "ArrowRight") {
      var next = stepEntry(entry, code === "ArrowLeft" ? -1 : 1);
      if (web.menuOpen >= 0) openMenu(next, 0); else focusEntry(next);
    } else if (code === "ArrowDown" || code === "ArrowUp") {
      if (web.menuOpen < 0) openMenu(entry, 0);
      else highlight(entry, (highlighted + (code === "ArrowUp" ? -1 : 1) + items.length) % items.length);
    } else if (code === "Enter" || code === "Space" || code === "NumpadEnter") {
      if (web.menuOpen < 0) openMenu(entry, 0);
      else if (highlighted >= 0) choose(items[highlighted]);
    }
    return true;
  }
  function focusEntry(index) {
    closeMenu();
    menuFocus = index;
    menuItems[index].title.classList.add("focus");
  }
  function altUp(event) {
    if ((event.code === "AltLeft" || event.code === "AltRight") && altAlone && !web.dialogs.length) {
      altAlone = false;
      if (web.menuOpen >= 0 || menuFocus >= 0) closeMenu();
      else focusEntry(popupIndices()[0]);
    }
  }

  // --- dialogs -----------------------------------------------------------
  // Dialog units of the 8-point dialog font: a quarter of its average
  // character width and an eighth of its height, in back-buffer pixels.
  var UNIT_X = 1.5, UNIT_Y = 1.625;
  function placeDialog(dialog) {
    var k = web.cssPixel || 1;
    var box = dialog.box;
    box.style.fontSize = 10 * k + "px";
    var width = dialog.template.width * UNIT_X * k;
    var bodyHeight = dialog.template.height * UNIT_Y * k;
    dialog.body.style.width = width + "px";
    dialog.body.style.height = bodyHeight + "px";
    dialog.controls.forEach(function (control) {
      var c = control.template;
      var node = control.node;
      node.style.left = c.x * UNIT_X * k + "px";
      node.style.top = c.y * UNIT_Y * k + "px";
      node.style.width = c.width * UNIT_X * k + "px";
      node.style.height = c.height * UNIT_Y * k + "px";
    });
    var field = canvas.getBoundingClientRect(), layer = element("field").getBoundingClientRect();
    var left = Math.max(0, (field.width - box.offsetWidth) / 2), top = Math.max(0, (field.height - box.offsetHeight) / 2);
    box.style.left = left + field.left - layer.left + "px";
    box.style.top = top + field.top - layer.top + "px";
  }
  var STYLE = { TABSTOP: 1, BORDER: 2, MULTILINE: 4, READONLY: 8, VSCROLL: 16, PASSWORD: 128 };
  var KIND = { PUSHBUTTON: 0, DEFPUSHBUTTON: 1, EDIT: 2, GROUPBOX: 3, STATIC: 4 };
  function shownText(text) { return text.replace(/\r\n/g, "\n").replace(/\r/g, "\n"); }
  web.openDialog = function (json) {
    var template = JSON.parse(json);
    closeMenu();
    var dialog = { template: template, controls: [], commands: [], defaultId: 1 };
    var box = document.createElement("div");
    box.className = "dialog";
    box.setAttribute("role", "dialog");
    box.setAttribute("aria-modal", "true");
    var title = document.createElement("div");
    title.className = "dialog-title";
    var caption = document.createElement("span");
    caption.textContent = template.caption;
    title.appendChild(caption);
    if (template.systemMenu) {
      var close = document.createElement("button");
      close.className = "dialog-close";
      close.textContent = "\u00d7";
      close.tabIndex = -1;
      close.setAttribute("aria-label", "Stäng / Close");
      close.addEventListener("click", function () { command(dialog, 2); });
      title.appendChild(close);
    }
    var body = document.createElement("div");
    body.className = "dialog-body";
    box.appendChild(title);
    box.appendChild(body);
    template.controls.forEach(function (c) {
      var node, input = null;
      if (c.kind === KIND.PUSHBUTTON || c.kind === KIND.DEFPUSHBUTTON) {
        node = document.createElement("button");
        node.type = "button";
        node.textContent = c.text;
        if (c.kind === KIND.DEFPUSHBUTTON) { node.classList.add("default"); dialog.defaultId = c.id; }
        node.addEventListener("click", function () { command(dialog, c.id); });
      } else if (c.kind === KIND.EDIT && ((c.style & STYLE.MULTILINE) || (c.style & STYLE.READONLY))) {
        node = document.createElement("div");
        node.className = "dialog-text";
        if (c.style & STYLE.VSCROLL) node.classList.add("scroll");
        node.textContent = shownText(c.text);
      } else if (c.kind === KIND.EDIT) {
        node = document.createElement("input");
        node.type = (c.style & STYLE.PASSWORD) ? "password" : "text";
        node.autocomplete = (c.style & STYLE.PASSWORD) ? "current-password" : "username";
        node.spellcheck = false;
        node.value = c.text;
        if (c.style & STYLE.BORDER) node.classList.add("border");
        input = node;
      } else if (c.kind === KIND.GROUPBOX) {
        node = document.createElement("fieldset");
        var legend = document.createElement("legend");
        legend.textContent = c.text;
        node.appendChild(legend);
      } else {
        node = document.createElement("div");
        node.className = "dialog-static";
        node.textContent = shownText(c.text);
      }
      node.classList.add("control");
      var focusable = (c.style & STYLE.TABSTOP) && c.kind !== KIND.GROUPBOX && c.kind !== KIND.STATIC;
      node.tabIndex = focusable ? 0 : -1;
      if (c.id >= 0) node.dataset.controlId = c.id;
      body.appendChild(node);
      dialog.controls.push({ template: c, node: node, input: input });
    });
    box.addEventListener("keydown", function (event) { dialogKey(dialog, event); });
    dialog.box = box;
    dialog.body = body;
    dialog.caption = caption;
    web.dialogs.forEach(function (d) { d.box.classList.add("inactive"); });
    element("dialogs").appendChild(box);
    element("dialogs").classList.add("modal");
    element("menubar").classList.add("disabled");
    web.dialogs.push(dialog);
    placeDialog(dialog);
    var first = dialog.controls.find(function (c) { return c.node.tabIndex === 0; });
    if (first) first.node.focus(); else box.focus();
    return web.dialogs.length;
  };
  function command(dialog, id) {
    if (web.dialogs[web.dialogs.length - 1] !== dialog) return;
    dialog.commands.push(id);
    web.wake();
  }
  function dialogKey(dialog, event) {
    if (web.dialogs[web.dialogs.length - 1] !== dialog) return;
    var focusable = dialog.controls.filter(function (c) { return c.node.tabIndex === 0; });
    if (event.key === "Tab") {
      // Tab walks the dialog's tab stops and never leaves the dialog.
      event.preventDefault();
      var at = focusable.findIndex(function (c) { return c.node === document.activeElement; });
      var next = (at + (event.shiftKey ? -1 : 1) + focusable.length) % focusable.length;
      if (focusable[next]) focusable[next].node.focus();
    } else if (event.key === "Enter") {
      // Enter presses the focused button, else the default one.
      event.preventDefault();
      var focused = dialog.controls.find(function (c) { return c.node === document.activeElement && c.node.tagName === "BUTTON"; });
      if (!event.repeat) command(dialog, focused ? focused.template.id : dialog.defaultId);
    } else if (event.key === "Escape") {
      event.preventDefault();
      if (!event.repeat) command(dialog, 2);
    }
  }
  function topDialog(handle) { return web.dialogs[handle - 1]; }
  web.dialogControl = function (handle, id) {
    var dialog = topDialog(handle);
    if (!dialog) return null;
    return dialog.controls.find(function (c) { return c.template.id === id; }) || null;
  };
  web.setDialogCaption = function (handle, text) {
    var dialog = topDialog(handle);
    if (dialog) dialog.caption.textContent = text;
  };
  web.setDialogText = function (handle, id, text) {
    var control = web.dialogControl(handle, id);
    if (!control) return;
    if (control.input) control.input.value = text;
    else if (control.template.kind === KIND.GROUPBOX) control.node.firstChild.textContent = text;
    else control.node.textContent = shownText(text);
  };
  web.dialogText = function (handle, id) {
    var control = web.dialogControl(handle, id);
    if (!control) return "";
    if (control.input) return control.input.value;
    if (control.template.kind === KIND.GROUPBOX) return control.node.firstChild.textContent;
    return control.node.textContent;
  };
  web.setDialogColours = function (handle, id, text, back, fill) {
    var control = web.dialogControl(handle, id);
    if (!control) return;
    control.node.style.color = text;
    control.node.style.backgroundColor = back;
    control.node.style.borderColor = fill;
  };
  web.takeDialogCommand = function (handle) {
    var dialog = topDialog(handle);
    if (!dialog || !dialog.commands.length) return -1;
    return dialog.commands.shift();
  };
  web.clearDialogCommands = function () {
    web.dialogs.forEach(function (d) { d.commands = []; });
  };
  web.closeDialog = function (handle) {
    var dialog = web.dialogs[handle - 1];
    if (!dialog) return;
    web.dialogs.splice(handle - 1);
    dialog.box.remove();
    var top = web.dialogs[web.dialogs.length - 1];
    if (top) {
      top.box.classList.remove("inactive");
      var focused = top.controls.find(function (c) { return c.node.tabIndex === 0; });
      if (focused) focused.node.focus();
    } else {
      element("dialogs").classList.remove("modal");
      element("menubar").classList.remove("disabled");
      canvas.focus();
    }
  };

  // --- sound -----------------------------------------------------------------
  // Browsers let a page make sound only after the player's first click or
  // key; until then the buffers keep what they were asked to play, and the
  // voices that should be sounding start together with the audio context.
  var audio = web.audio = {
    context: null, master: null, analyser: null, muted: false,
    buffers: {},        // handle -> voice
    started: [],        // [soundId, voice, context time] of every voice started
  };
  var AudioContextClass = typeof window !== "undefined" ? (window.AudioContext || window.webkitAudioContext) : null;
  web.soundAvailable = function () { return AudioContextClass ? 1 : 0; };
  function startAudio() {
    if (audio.context || !AudioContextClass) return;
    audio.context = new AudioContextClass();
    audio.master = audio.context.createGain();
    audio.master.gain.value = audio.muted ? 0 : 1;
    audio.analyser = audio.context.createAnalyser();
    audio.master.connect(audio.analyser);
    audio.analyser.connect(audio.context.destination);
    Object.keys(audio.buffers).forEach(function (handle) {
      var voice = audio.buffers[handle];
      if (voice.playing) { voice.playing = false; playVoice(voice, voice.looping); }
    });
    if (waveVoice && waveVoice.playing) { waveVoice.playing = false; playVoice(waveVoice, waveVoice.looping); }
  }
  web.resumeAudio = function () {
    startAudio();
    if (audio.context && audio.context.state === "suspended") audio.context.resume().catch(function () {});
  };
  web.setMuted = function (on) {
    audio.muted = on;
    if (audio.master) audio.master.gain.value = on ? 0 : 1;
    var button = element("mute");
    if (button) {
      button.setAttribute("aria-pressed", on ? "true" : "false");
      button.textContent = on ? "Ljud på / Sound on (M)" : "Ljud av / Sound off (M)";
    }
  };
  // The loudness now reaching the speakers, 0 to 1, for a quick look.
  audio.level = function () {
    if (!audio.analyser) return 0;
    var data = new Float32Array(audio.analyser.fftSize);
    audio.analyser.getFloatTimeDomainData(data);
    var peak = 0;
    for (var i = 0; i < data.length; ++i) peak = Math.max(peak, Math.abs(data[i]));
    return peak;
  };
  function makeSamples(channels, rate, frames) {
    return { channels: channels, rate: rate, frames: frames, data: [] };
  }
  web.createSound = function (handle, soundId, channels, rate, frames) {
    var samples = makeSamples(channels, rate, frames);
    for (var c = 0; c < channels; ++c) samples.data.push(new Float32Array(frames));
    audio.buffers[handle] = newVoice(samples, soundId, 0);
  };
  function newVoice(samples, soundId, voice) {
    return { samples: samples, soundId: soundId, voice: voice, source: null, playing: false, looping: false,
             position: 0, startedAt: 0, startOffset: 0, volume: 0, pan: 0, gains: null };
  }
  web.fillSound = function (handle, bytes, bits) {
    var voice = audio.buffers[handle];
    if (!voice) return 0;
    var s = voice.samples, step = bits / 8 * s.channels;
    var frames = Math.min(s.frames, Math.floor(bytes.length / step));
    for (var c = 0; c < s.channels; ++c) s.data[c].fill(0);
    for (var f = 0; f < frames; ++f) {
      for (var ch = 0; ch < s.channels; ++ch) {
        var at = f * step + ch * bits / 8;
        s.data[ch][f] = bits === 8 ? (bytes[at] - 128) / 128 : ((bytes[at] | bytes[at + 1] << 8) << 16 >> 16) / 32768;
      }
    }
    s.audioBuffer = null; // made again from the new samples
    return 1;
  };
  web.duplicateSound = function (handle, copy, voice) {
    var original = audio.buffers[handle];
    if (!original) return 0;
    // The duplicate shares the samples, and so the one decoded buffer.
    audio.buffers[copy] = newVoice(original.samples, original.soundId, voice);
    return 1;
  };
  web.releaseSound = function (handle) {
    var voice = audio.buffers[handle];
    if (!voice) return;
    stopVoice(voice);
    delete audio.buffers[handle];
  };
  function audioBufferOf(samples) {
    if (!samples.audioBuffer) {
      var buffer = audio.context.createBuffer(samples.channels, Math.max(1, samples.frames), samples.rate);
      for (var c = 0; c < samples.channels; ++c) buffer.copyToChannel(samples.data[c], c);
      samples.audioBuffer = buffer;
    }
    return samples.audioBuffer;
  }
  function duration(voice) { return voice.samples.frames / voice.samples.rate; }
  // Where the voice stands now, in seconds from its start.
  function positionOf(voice) {
    if (!voice.playing || !voice.source) return voice.position;
    var gone = voice.startOffset + audio.context.currentTime - voice.startedAt;
    return voice.looping ? gone % duration(voice) : gone;
  }
  function isPlaying(voice) {
    if (!voice.playing) return false;
    if (voice.looping || !voice.source) return true;
    if (positionOf(voice) >= duration(voice)) {
      // A one-shot that reached its end stands at the start again.
      voice.playing = false;
      voice.position = 0;
      voice.source = null;
      return false;
    }
    return true;
  }
  function applyLevels(voice) {
    if (!voice.gains) return;
    var volume = Math.pow(10, voice.volume / 2000);
    var left = voice.pan > 0 ? Math.pow(10, -voice.pan / 2000) : 1;
    var right = voice.pan < 0 ? Math.pow(10, voice.pan / 2000) : 1;
    voice.gains.left.gain.value = volume * left;
    voice.gains.right.gain.value = volume * right;
  }
  function connectVoice(voice) {
    var ctx = audio.context;
    var upmix = ctx.createGain();
    upmix.channelCount = 2;
    upmix.channelCountMode = "explicit";
    upmix.channelInterpretation = "speakers";
    var splitter = ctx.createChannelSplitter(2), merger = ctx.createChannelMerger(2);
    var left = ctx.createGain(), right = ctx.createGain();
    upmix.connect(splitter);
    splitter.connect(left, 0);
    splitter.connect(right, 1);
    left.connect(merger, 0, 0);
    right.connect(merger, 0, 1);
    merger.connect(audio.master);
    voice.gains = { input: upmix, left: left, right: right };
    applyLevels(voice);
  }
  function playVoice(voice, looping) {
    if (isPlaying(voice)) {
      // A voice that plays plays on; only its looping changes.
      voice.looping = looping;
      if (voice.source) voice.source.loop = looping;
      return;
    }
    voice.playing = true;
    voice.looping = looping;
    if (!audio.context) return; // starts with the audio context
    if (!voice.gains) connectVoice(voice);
    var source = audio.context.createBufferSource();
    source.buffer = audioBufferOf(voice.samples);
    source.loop = looping;
    source.connect(voice.gains.input);
    var offset = Math.min(voice.position, duration(voice));
    voice.startOffset = offset;
    voice.startedAt = audio.context.currentTime;
    source.start(0, offset);
    voice.source = source;
    audio.started.push([voice.soundId, voice.voice, audio.context.currentTime, audio.context.state]);
    if (audio.started.length > 200) audio.started.shift();
  }
  function stopVoice(voice) {
    if (!isPlaying(voice)) return;
    voice.position = voice.source ? positionOf(voice) : voice.position;
    voice.playing = false;
    if (voice.source) {
      try { voice.source.stop(); } catch (e) { /* never started */ }
      voice.source.disconnect();
      voice.source = null;
    }
  }
  web.playSound = function (handle, looping) {
    var voice = audio.buffers[handle];
    if (voice) playVoice(voice, !!looping);
  };
  web.stopSound = function (handle) {
    var voice = audio.buffers[handle];
    if (voice) stopVoice(voice);
  };
  web.soundStatus = function (handle) {
    var voice = audio.buffers[handle];
    if (!voice) return -1;
    return isPlaying(voice) ? (voice.looping ? 5 : 1) : 0;
  };
  web.setSoundLevels = function (handle, volume, pan) {
    var voice = audio.buffers[handle];
    if (!voice) return;
    voice.volume = volume;
    voice.pan = pan;
    applyLevels(voice);
  };
  // The one-voice wave player, for a browser without WebAudio's mixer.
  var waveVoice = null;
  web.playWave = function (soundId, channels, rate, bits, bytes, looping) {
    web.stopWave();
    var frames = Math.floor(bytes.length / (bits / 8 * channels));
    var samples = makeSamples(channels, rate, frames);
    for (var c = 0; c < channels; ++c) samples.data.push(new Float32Array(frames));
    waveVoice = newVoice(samples, soundId, 0);
    audio.buffers.wave = waveVoice;
    web.fillSound("wave", bytes, bits);
    playVoice(waveVoice, !!looping);
  };
  web.stopWave = function () {
    if (waveVoice) stopVoice(waveVoice);
  };

  // --- settings, pages, the end --------------------------------------------
  web.readStored = function (key) {
    try {
      var value = window.localStorage.getItem(key);
      return value === null ? "" : value;
    } catch (e) {
      return null; // storage forbidden: the key cannot be opened
    }
  };
  web.writeStored = function (key, text) {
    try {
      window.localStorage.setItem(key, text);
      return 1;
    } catch (e) {
      return 0;
    }
  };
  web.storageUsable = function () {
    try {
      var probe = "didavav-probe";
      window.localStorage.setItem(probe, "1");
      window.localStorage.removeItem(probe);
      return 1;
    } catch (e) {
      return 0;
    }
  };
  web.openPage = function (url) {
    // Only web pages; a new tab that cannot reach back into the game.
    if (!/^https?:\/\//i.test(url)) return;
    var opened = window.open(url, "_blank", "noopener,noreferrer");
    web.lastOpened = url;
    return opened ? 1 : 0;
  };
  web.ended = function (code) {
    web.gameEnded = true;
    var notice = element("ended");
    if (notice) notice.hidden = false;
    closeMenu();
    web.exitCode = code;
  };

  // --- the score form ------------------------------------------------------
  // One request to the server the page came from; the answer is the body
  // whatever its status, as the game reads it. The browser writes the
  // headers it keeps for itself (the agent, the length, the host).
  var FORBIDDEN_HEADERS = /^(user-agent|host|content-length|connection|cookie|referer|origin)$/i;
  web.exchange = function (method, path, headerLines, body, timeoutMs) {
    var headers = {};
    headerLines.split("\n").forEach(function (line) {
      var colon = line.indexOf(":");
      if (colon <= 0) return;
      var name = line.slice(0, colon).trim();
      if (!FORBIDDEN_HEADERS.test(name)) headers[name] = line.slice(colon + 1).trim();
    });
    var controller = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timer = controller ? setTimeout(function () { controller.abort(); }, timeoutMs) : null;
    var target = new URL(path.charAt(0) === "/" ? path : "/" + path, location.origin).href;
    return fetch(target, {
      method: method,
      headers: headers,
      body: method === "GET" || method === "HEAD" ? undefined : body,
      credentials: "same-origin",
      cache: "no-store",
      redirect: "follow",
      signal: controller ? controller.signal : undefined,
    }).then(function (response) {
      return response.arrayBuffer().then(function (data) {
        if (timer) clearTimeout(timer);
        return { ok: true, status: response.status, body: new Uint8Array(data) };
      });
    }).catch(function (error) {
      if (timer) clearTimeout(timer);
      var text = error && error.name === "AbortError" ? "no reply in time" : String(error && error.message || error);
      return { ok: false, error: text };
    }).then(function (result) {
      // A game the page has closed meanwhile is never woken again.
      return web.closed ? new Promise(function () {}) : result;
    });
  };

  var lessMotion = null;
  web.reducedMotion = function () {
    if (!lessMotion && typeof matchMedia === "function") lessMotion = matchMedia("(prefers-reduced-motion: reduce)");
    return lessMotion && lessMotion.matches ? 1 : 0;
  };

  web.state = function () {
    return JSON.parse(UTF8ToString(Module._didavav_state()));
  };

  // --- start-up ------------------------------------------------------------
  web.setUp = function () {
    canvas = element("screen");
    context = canvas.getContext("2d", { alpha: false });
    image = context.createImageData(WIDTH, HEIGHT);
    canvas.tabIndex = 0;
    canvas.addEventListener("mousedown", function (event) { mouseButton(event, true); });
    window.addEventListener("mouseup", function (event) { mouseButton(event, false); });
    window.addEventListener("mousemove", mouseMove);
    window.addEventListener("mousedown", function (event) {
      if (web.menuOpen >= 0 && !element("menubar").contains(event.target)) closeMenu();
      if (menuFocus >= 0 && !element("menubar").contains(event.target)) closeMenu();
    }, true);
    canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
    window.addEventListener("keydown", keyDown);
    window.addEventListener("keyup", function (event) { altUp(event); keyUp(event); });
    window.addEventListener("focus", function () { web.post([6, 1]); });
    window.addEventListener("blur", function () { web.post([6, 0]); });
    window.addEventListener("resize", layout);
    // Leaving the page closes the game's window, so the game keeps its
    // play time; a page the browser brings back from its cache starts anew.
    window.addEventListener("pagehide", function () {
      if (web.closed || web.gameEnded) return;
      web.closed = true;
      try { Module._didavav_page_closing(); } catch (e) { /* the page goes anyway */ }
    });
    window.addEventListener("pageshow", function (event) {
      if (event.persisted && web.closed) location.reload();
    });
    document.addEventListener("fullscreenchange", layout);
    // The first click or key anywhere on the page may start the sound.
    ["mousedown", "keydown", "touchstart", "pointerdown"].forEach(function (name) {
      window.addEventListener(name, web.resumeAudio, true);
    });
    element("fullscreen").addEventListener("click", web.toggleFullscreen);
    element("mute").addEventListener("click", function () { web.setMuted(!audio.muted); });
    element("smaller").addEventListener("click", function () { web.changeScale(-1); });
    element("bigger").addEventListener("click", function () { web.changeScale(1); });
    element("newgame").addEventListener("click", function () {
      if (!web.dialogs.length) web.post([4, 40001]);
    });
    web.setMuted(false);
    layout();
    return document.hasFocus() ? 1 : 0;
  };

  return web;
})();

if (typeof window !== "undefined") {
  window.didavav = didavavWeb;
  // The program measures its own file for a submission: the .wasm is
  // fetched once, kept, and instantiated from those very bytes.
  Module.instantiateWasm = function (imports, receive) {
    fetch("didavav.wasm", { credentials: "same-origin" })
      .then(function (response) {
        if (!response.ok) throw new Error("didavav.wasm: HTTP " + response.status);
        return response.arrayBuffer();
      })
      .then(function (bytes) {
        didavavWeb.wasmBytes = new Uint8Array(bytes);
        return WebAssembly.instantiate(bytes, imports);
      })
      .then(function (result) { receive(result.instance, result.module); })
      .catch(function (error) {
        var notice = document.getElementById("failed");
        if (notice) notice.hidden = false;
        console.warn("didavav: the game could not be loaded: " + error);
      });
    return {};
  };
  // Pages and the score form go to the server the page came from.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (location.host) ENV.DIDAVAV_SERVER = (location.protocol === "https:" ? "https://" : "") + location.host;
  });
}
