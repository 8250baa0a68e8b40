// The browser build of the game in headless Chromium, driven with real mouse
// and keyboard events through the DevTools protocol, served by a server on
// loopback. Usage: node --test browser.test.mjs (see run-browser-tests.sh).
//   DIDAVAV_SITE      the built site (index.html, didavav.js, didavav.wasm)
//   DIDAVAV_HEADLESS  the Linux didavav-headless, for the picture to compare
//   DIDAVAV_SERVER_PROGRAM  optional: didavav-server, which then serves the
//                     site at /spela/ and takes the score into its ranking;
//                     without it a small server of the test's own serves the
//                     site and keeps the forms it is sent
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const SITE = process.env.DIDAVAV_SITE;
const HEADLESS = process.env.DIDAVAV_HEADLESS;
const CHROMIUM = process.env.DIDAVAV_CHROMIUM || "/usr/bin/chromium";
const START_TIME = 1000000;
const SCRAMBLE_KEY = Buffer.from("3C9A51E708B46D2F", "hex");
const WAIT_MS = 60000; // the machine may be busy with other builds
const PLAYER = "anna@example.se";
const PASSWORD = "hemligt";

// --- a server of our own: the site at /spela/ and the score form ----------

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm" };

function startServer() {
  const forms = [];
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://loopback");
    if (request.method === "POST" && url.pathname === "/r0003.asp") {
      const parts = [];
      request.on("data", (part) => parts.push(part));
      request.on("end", () => {
        forms.push({ headers: request.headers, body: Buffer.concat(parts).toString("latin1") });
        response.writeHead(200, { "Content-Type": "text/plain" });
        response.end("0\r\n");
      });
      return;
    }
    let name = url.pathname.startsWith("/spela/") ? url.pathname.slice("/spela/".length) : null;
    if (name === "") name = "index.html";
    if (!name || name.includes("/") || !(path.extname(name) in TYPES)) {
      response.writeHead(404);
      response.end();
      return;
    }
    fs.readFile(path.join(SITE, name), (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, { "Content-Type": TYPES[path.extname(name)], "Cache-Control": "no-store" });
      response.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve({ server, forms, port: server.address().port })));
}

// The real score server on a database of its own, with the player
// registered and the .wasm recorded as a known build; its port is the free
// one it reports.
async function startScoreServer(program) {
  const directory = fs.mkdtempSync(path.join(os.tmpdir(), "didavav-web-server-"));
  const database = "sqlite:" + path.join(directory, "scores.sqlite");
  execFileSync(program, ["--database", database, "adduser", PLAYER], { input: PASSWORD + "\n", stdio: ["pipe", "ignore", "inherit"] });
  execFileSync(program, ["--database", database, "known-build", "add", path.join(SITE, "didavav.wasm")], { stdio: ["ignore", "ignore", "inherit"] });
  // The Linux program replays the records the page sends: the same game,
  // built for another machine, must reach the same score.
  const child = spawn(program, ["--database", database, "--listen", "127.0.0.1:0", "--web-root", SITE, "--verifier", HEADLESS],
    { stdio: ["ignore", "ignore", "pipe"] });
  let log = "";
  child.stderr.on("data", (part) => { log += part; });
  const port = await until("the score server", () => (log.match(/listening on http:\/\/127\.0\.0\.1:(\d+)/) || [])[1]);
  return { child, directory, origin: `http://127.0.0.1:${port}`, log: () => log };
}

// --- reading our own shots ---------------------------------------------------

function readIndexedPng(file) {
  const data = fs.readFileSync(file);
  let at = 8;
  const chunks = {};
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const kind = data.toString("latin1", at + 4, at + 8);
    chunks[kind] = Buffer.concat([chunks[kind] || Buffer.alloc(0), data.subarray(at + 8, at + 8 + length)]);
    at += 12 + length;
  }
  const width = chunks.IHDR.readUInt32BE(0), height = chunks.IHDR.readUInt32BE(4);
  const raw = zlib.inflateSync(chunks.IDAT);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const index = raw[y * (width + 1) + 1 + x];
      rgba.set([chunks.PLTE[index * 3], chunks.PLTE[index * 3 + 1], chunks.PLTE[index * 3 + 2], 255], (y * width + x) * 4);
    }
  }
  return { width, height, rgba };
}

function unscramble(text) {
  const raw = Buffer.from(text, "hex");
  return Buffer.from(raw.map((byte, i) => byte ^ SCRAMBLE_KEY[i % 8])).toString("latin1");
}

function crc32(bytes) {
  let crc = 0xffffffff;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  }
  return (crc ^ 0xffffffff) >>> 0;
}

// --- driving the page --------------------------------------------------------

let browser, page, served, scoreServer, origin;
const problems = []; // console errors and page errors, of every page

async function until(what, predicate, ms = WAIT_MS) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) {
      // What the page showed then, for whoever reads the failure.
      const shot = path.join(os.tmpdir(), `didavav-web-${Date.now()}.png`);
      let recent = "";
      if (page) {
        await page.screenshot({ path: shot }).catch(() => {});
        recent = await page.evaluate(() => didavav.recent.join(", ")).catch(() => "");
      }
      throw new Error(`timed out waiting for ${what} (the page: ${shot}; its last events: ${recent})`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const state = () => page.evaluate(() => didavav.state());

// The page position of back-buffer pixel (x, y), at its centre.
async function fieldPoint(x, y) {
  const box = await page.$eval("#screen", (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + ((x + 0.5) * box.width) / 420, y: box.top + ((y + 0.5) * box.height) / 300 };
}

async function clickField(x, y) {
  const at = await fieldPoint(x, y);
  await page.mouse.move(at.x, at.y);
  await page.mouse.down();
  // Held across a few frames, as a hand clicks.
  await new Promise((resolve) => setTimeout(resolve, 120));
  await page.mouse.up();
}

// The scenarios' planner, on the page's own state: which deflector goes on
// which cell, and grass off the way for the offers no cell wants.
function planRoute(gameState) {
  const planner = path.join(path.dirname(new URL(import.meta.url).pathname), "plan_route.py");
  return JSON.parse(execFileSync("python3", [planner], { input: JSON.stringify(gameState) }).toString());
}

const cellPoint = ([column, row]) => [7 + 25 * column + 12, 8 + 25 * row + 12];

// Takes the offers from the tray until every planned cell holds its kind.
async function placeDeflectors(plan) {
  const wanted = plan.wanted.slice();
  const spare = plan.spare.slice();
  const freeHand = () => until("a free hand", async () => {
    const s = await state();
    return s.cursor.heldKind < 0 && s.cursor.pauseFrames === 0;
  });
  while (wanted.length) {
    await freeHand();
    await clickField(380, 183);
    const kind = (await until("the offer in the hand", async () => {
      const s = await state();
      return s.cursor.heldKind >= 0 && s;
    })).cursor.heldKind;
    const at = wanted.findIndex(([, , k]) => k === kind);
    let cell;
    if (at >= 0) cell = wanted.splice(at, 1)[0];
    else {
      assert.ok(spare.length, "a spare cell for the offer no cell wants");
      cell = spare.shift();
    }
    await clickField(...cellPoint(cell));
    await until(`deflector ${kind} at ${cell}`, async () => (await state()).map.tiles[cell[0] + 13 * cell[1]] === kind + 2);
  }
  await freeHand(); // the mast takes no click while the hand rests
}

async function clickElement(selector) {
  const handle = await until(selector, () => page.$(selector));
  const box = await handle.boundingBox();
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function clickText(selector, text) {
  const handles = await page.$$(selector);
  for (const handle of handles) {
    if ((await handle.evaluate((node) => node.firstChild && node.firstChild.textContent)) === text) {
      const box = await handle.boundingBox();
      await page.mouse.click(box.x + Math.min(box.width / 2, 30), box.y + box.height / 2);
      return;
    }
  }
  throw new Error(`no ${selector} reading "${text}"`);
}

const dialogCaption = () => page.evaluate(() => {
  const captions = document.querySelectorAll(".dialog .dialog-title span");
  return captions.length ? captions[captions.length - 1].textContent : null;
});

async function openPage(query = "") {
  await page.goto(`${origin}/spela/${query}`, { waitUntil: "load" });
  await until("the game to start", () => page.evaluate(() => typeof didavav !== "undefined" && !!didavav.events));
}

before(async () => {
  assert.ok(SITE && fs.existsSync(path.join(SITE, "didavav.wasm")), "DIDAVAV_SITE names the built site");
  if (process.env.DIDAVAV_SERVER_PROGRAM) {
    scoreServer = await startScoreServer(process.env.DIDAVAV_SERVER_PROGRAM);
    origin = scoreServer.origin;
  } else {
    served = await startServer();
    origin = `http://127.0.0.1:${served.port}`;
  }
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "didavav-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, "--window-size=900,760"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args, defaultViewport: { width: 900, height: 760 } });
  page = await browser.newPage();
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(String(error)));
});

after(async () => {
  if (browser) await browser.close();
  if (served) served.server.close();
  if (scoreServer) {
    scoreServer.child.kill("SIGTERM");
    fs.rmSync(scoreServer.directory, { recursive: true, force: true });
  }
});

describe("the game in a browser", { concurrency: false }, () => {
  test("the first start: the rules show, OK closes them, and the title equals the scripted run's", async () => {
    await openPage(`?start-time=${START_TIME}`);
    await until("the rules", async () => (await dialogCaption()) === "Spelregler");
    assert.equal(await page.$eval(".dialog .dialog-text", (n) => n.textContent.startsWith("Ditt uppdrag")), true);
    await clickElement(".dialog:last-child button.default");
    await until("the rules to close", async () => (await page.$(".dialog")) === null);

    const first = await until("the first frame", () => page.evaluate(() => didavav.firstFrame));
    const frame = JSON.parse(first.state).frameCount;
    const directory = fs.mkdtempSync(path.join(os.tmpdir(), "didavav-web-"));
    const script = path.join(directory, "title.script");
    const shot = path.join(directory, "title.png");
    fs.writeFileSync(script, `0 dialog 129 press 1\n${frame} shot ${shot}\n`);
    execFileSync(HEADLESS, ["--start-time", String(START_TIME), "--settings-unavailable", script], { stdio: "ignore" });
    const expected = readIndexedPng(shot);
    assert.equal(Buffer.from(first.pixels).equals(expected.rgba), true, `the canvas at frame ${frame} is the scripted run's frame ${frame}`);
    fs.rmSync(directory, { recursive: true });
  });

  test("after the first click the audio context runs and the title sound plays", async () => {
    const audio = await page.evaluate(() => ({ state: didavav.audio.context && didavav.audio.context.state, started: didavav.audio.started }));
    assert.equal(audio.state, "running");
    const title = audio.started.find((voice) => voice[0] === 320);
    assert.ok(title, "the title sound was started");
    assert.equal(title[3], "running", "with the context running");
  });

  test("a voice stops where it stands and plays on from there; duplicates share one buffer", async () => {
    const result = await page.evaluate(async () => {
      const web = didavav, rate = 8000, frames = 8000; // one second
      web.createSound(9001, 999, 1, rate, frames);
      web.fillSound(9001, new Uint8Array(frames).fill(200), 8);
      web.duplicateSound(9001, 9002, 1);
      web.duplicateSound(9001, 9003, 2);
      const shared = web.audio.buffers[9002].samples === web.audio.buffers[9001].samples &&
        web.audio.buffers[9003].samples === web.audio.buffers[9001].samples;
      web.playSound(9002, 0);
      web.playSound(9003, 0);
      const both = [web.soundStatus(9001), web.soundStatus(9002), web.soundStatus(9003)];
      await new Promise((r) => setTimeout(r, 300));
      web.stopSound(9002);
      const stoppedAt = web.audio.buffers[9002].position;
      const stopped = web.soundStatus(9002);
      web.playSound(9002, 0);
      const resumedFrom = web.audio.buffers[9002].startOffset;
      await new Promise((r) => setTimeout(r, 1100));
      const ended = [web.soundStatus(9002), web.soundStatus(9003), web.audio.buffers[9003].position];
      web.playSound(9001, 1);
      await new Promise((r) => setTimeout(r, 1200));
      const looping = web.soundStatus(9001);
      [9001, 9002, 9003].forEach((h) => web.releaseSound(h));
      return { shared, both, stoppedAt, stopped, resumedFrom, ended, looping, gone: web.soundStatus(9001) };
    });
    assert.equal(result.shared, true, "the duplicates play the main buffer's samples");
    assert.deepEqual(result.both, [0, 1, 1], "two duplicates sound at once, the main buffer stays silent");
    assert.ok(result.stoppedAt > 0.1 && result.stoppedAt < 0.9, `stopped part-way: ${result.stoppedAt}`);
    assert.equal(result.stopped, 0);
    assert.equal(result.resumedFrom, result.stoppedAt, "played on from where it stood");
    assert.deepEqual(result.ended, [0, 0, 0], "a one-shot at its end stops and stands at the start again");
    assert.equal(result.looping, 5, "a looping buffer plays on past its end");
    assert.equal(result.gone, -1, "a released buffer has no status");
  });

  test("a click leaves the title, and a deflector is taken and placed with the mouse", async () => {
    await until("the title hold to end", async () => !(await state()).game.holding);
    await clickField(200, 150);
    const playing = await until("the level to start", async () => {
      const s = await state();
      return !s.game.onTitle && s;
    });
    const offered = playing.tray.offeredKind;
    await clickField(380, 183);
    await until("the hand to hold the deflector", async () => (await state()).cursor.heldKind === offered);

    const tiles = playing.map.tiles;
    let cell = -1;
    for (let row = 2; row < 9 && cell < 0; ++row) for (let column = 1; column < 11 && cell < 0; ++column) if (tiles[row * 13 + column] === 0) cell = row * 13 + column;
    assert.ok(cell >= 0, "a grass cell to place on");
    await clickField(7 + 25 * (cell % 13) + 12, 8 + 25 * Math.floor(cell / 13) + 12);
    await until("the deflector on the map", async () => (await state()).map.tiles[cell] === offered + 2);
  });

  test("the menu opens with the mouse and the keyboard, and the rules dialog shows and closes", async () => {
    await clickText("#menubar .menu-title", "Spel");
    assert.equal(await page.$eval("#menubar .menu-title.open", (n) => n.firstChild.textContent), "Spel");
    await clickText("#menubar .menu-title.open li", "Spelregler");
    await until("the rules", async () => (await dialogCaption()) === "Spelregler");
    await page.keyboard.press("Enter");
    await until("the rules to close", async () => (await page.$(".dialog")) === null);

    // F10 gives the bar the keyboard; down opens the first menu, down again
    // reaches its second item; Enter chooses it.
    await page.keyboard.press("F10");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("ArrowDown");
    await page.keyboard.press("Enter");
    await until("the rules", async () => (await dialogCaption()) === "Spelregler");
    await page.keyboard.press("Escape"); // the rules ask to be read: Esc does nothing
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await dialogCaption(), "Spelregler");
    // OK has the focus first; Tab walks to the text and back, and Space
    // presses the button.
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Space");
    await until("the rules to close", async () => (await page.$(".dialog")) === null);
  });

  test("a finished game's score goes to the page's own server and into its ranking", async () => {
    // A game that scores: the deflectors that bring the signal through one
    // house, placed with the mouse, so the game ends with that house lit.
    await placeDeflectors(planRoute(await state()));
    await clickField(381, 55); // the mast: the signal starts at once,
    await clickField(381, 55); // and faster
    await until("the game to finish", async () => (await state()).gameFinished);
    // A new best score: the game offers to register it.
    await until("the offer to register", () => page.$(".dialog button.default"));
    assert.equal(await page.$eval(".dialog button.default", (b) => b.textContent), "Ja / Yes");
    await clickElement(".dialog button.default");
    await until("the registration", async () => ((await dialogCaption()) || "").startsWith("Registrera din poäng"));
    await page.focus('.dialog input[type="text"]');
    await page.keyboard.type(PLAYER);
    await page.keyboard.press("Tab");
    await page.keyboard.type(PASSWORD);
    await page.keyboard.press("Enter");
    await until("the message of an accepted score", async () => (await dialogCaption()) === "Reg OK");
    await clickElement(".dialog:last-child button.default");
    await until("the dialogs to close", async () => (await page.$(".dialog")) === null);

    if (scoreServer) {
      // The server knows the .wasm as a build: the page measured that very file.
      const accepted = (scoreServer.log().match(/result=0 submission=\d+[^\n]*/) || [""])[0];
      assert.ok(accepted && !accepted.includes("unknown-build"), "the server took the score from a known build: " + accepted);
      // The page sent the record of the game with the score; the server's
      // replay of it reached that score, so the ranking shows it verified.
      let ranking = [];
      await until("the score verified in the ranking", async () => {
        ranking = await (await fetch(`${origin}/useradm/challenge/?format=json`)).json();
        return ranking.some((row) => row.user === "an…@example.se" && row.verified);
      }).catch((error) => {
        throw new Error(`${error.message}: ${JSON.stringify(ranking)}\n${scoreServer.log()}`);
      });
      await page.goto(`${origin}/`);
      await Promise.all([page.waitForNavigation({ timeout: WAIT_MS }), clickElement('a[href="/spela/"]')]);
      assert.equal(new URL(page.url()).pathname, "/spela/", "the home page links the game");
      await until("the game from the home page", () => page.evaluate(() => typeof didavav !== "undefined" && didavav.presented > 0));
    } else {
      assert.equal(served.forms.length, 1);
      const form = Object.fromEntries(served.forms[0].body.split("&").map((pair) => pair.split("=")));
      assert.equal(served.forms[0].headers["content-type"], "application/x-www-form-urlencoded");
      assert.equal(unscramble(form.f1), PLAYER);
      assert.equal(unscramble(form.f3), PASSWORD);
      const wasm = fs.readFileSync(path.join(SITE, "didavav.wasm"));
      assert.equal(unscramble(form.f8), String(crc32(wasm)), "the integrity value is taken over the .wasm");
      assert.equal(unscramble(form.f9), String(wasm.length));
    }
  });

  test("the settings survive a reload", async () => {
    await clickText("#menubar .menu-title", "Spel");
    await clickText("#menubar .menu-title.open li", "Avsluta (Alt-F4)");
    await until("the game to end", () => page.evaluate(() => didavav.gameEnded));
    const stored = await page.evaluate(() => localStorage.getItem("didavav:SOFTWARE\\plomek\\solvind"));
    assert.match(stored, /hasDisplayedInstructions\s*=\s*1/);
    const playTime = Number((stored.match(/time\s*=\s*(\d+)/) || [])[1]);
    assert.ok(playTime > 0, "the play time is kept: " + stored);

    await openPage();
    await until("the title", () => page.evaluate(() => didavav.presented > 3));
    assert.equal(await page.$(".dialog"), null, "the rules show only at the first start");
  });

  test("no errors on the console", () => {
    assert.deepEqual(problems, []);
  });
});
