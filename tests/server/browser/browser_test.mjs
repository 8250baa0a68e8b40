// The site in a real browser (Debian's chromium, headless, scripts off):
// a visitor registers through the form, finds their score in the ranking,
// and asks for a new password through the link the server hands out.
// usage: node browser_test.mjs PATH/TO/didavav-server
import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, openSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import assert from "node:assert/strict";
import puppeteer from "puppeteer-core";

const KEY = Buffer.from("3C9A51E708B46D2F", "hex");
const scramble = (text) =>
  [...Buffer.from(text, "latin1")].map((b, i) => (b ^ KEY[i % 8]).toString(16).toUpperCase().padStart(2, "0")).join("");

function scoreForm(user, password, score) {
  const length = 123456;
  const fields = [["f1", scramble(user)], ["f2", "11"], ["f3", scramble(password)], ["f4", scramble(String(score))],
    ["f5", scramble("75000")], ["f5b", scramble("90000")], ["f6", scramble("5000")], ["f7", scramble("CPU INTEL PENTIUM")],
    ["f8", scramble("1")], ["f9", scramble(String(length))], ["fa", scramble(String(score) + user)],
    ["fb", scramble(String(length + score))]];
  return fields.map(([n, v]) => `${n}=${v}`).join("&");
}

async function startServer(binary, dir) {
  const logPath = join(dir, "server.log");
  const log = openSync(logPath, "a");
  const child = spawn(binary, ["--database", "sqlite:" + join(dir, "scores.sqlite"), "--listen", "127.0.0.1:0"],
    { stdio: ["ignore", log, log] });
  for (let i = 0; i < 600; i++) {
    const m = readFileSync(logPath, "utf8").match(/listening on http:\/\/127\.0\.0\.1:(\d+)/);
    if (m) return { child, url: `http://127.0.0.1:${m[1]}`, log: () => readFileSync(logPath, "utf8") };
    if (child.exitCode !== null) throw new Error("the server ended:\n" + readFileSync(logPath, "utf8"));
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error("the server did not start");
}

async function submitForm(page, fields, button = "button[type=submit]") {
  for (const [name, value] of Object.entries(fields)) {
    await page.$eval(`input[name=${name}]`, (e) => { e.value = ""; });
    await page.type(`input[name=${name}]`, value);
  }
  await Promise.all([page.waitForNavigation({ timeout: 60000 }), page.click(button)]);
  return page.$eval("body", (b) => b.innerText);
}

const binary = process.argv[2];
const dir = mkdtempSync(join(tmpdir(), "didavav-browser-"));
const server = await startServer(binary, dir);
const args = ["--headless=new", "--disable-gpu", "--no-first-run", "--disable-dev-shm-usage", `--user-data-dir=${join(dir, "profile")}`];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox"); // Chromium's sandbox refuses root
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || "/usr/bin/chromium", headless: true, args, timeout: 120000 });
let failed = false;
try {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false); // the site works without scripts
  page.setDefaultTimeout(60000);

  await page.goto(server.url + "/registrera/");
  let text = await submitForm(page, { mail: "Greta.Garbo@Example.se", password: "hemligt1", password2: "hemligt1" });
  assert.match(text, /Välkommen/);
  assert.match(text, /Welcome/);

  await page.goto(server.url + "/registrera/");
  text = await submitForm(page, { mail: "greta.garbo@example.se", password: "hemligt1", password2: "hemligt1" });
  assert.match(text, /redan registrerad/);

  const reply = await fetch(server.url + "/r0003.asp", { method: "POST", body: scoreForm("greta.garbo@example.se", "hemligt1", 4321),
    headers: { "Content-Type": "application/x-www-form-urlencoded" } });
  assert.match(await reply.text(), /^0\r\n1\r\nreplay [0-9a-f]{64}$/);

  await page.goto(server.url + "/useradm/challenge/");
  const rows = await page.$$eval("tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((td) => td.innerText.trim())));
  assert.equal(rows.length, 1);
  assert.deepEqual(rows[0].slice(0, 4), ["1", "gre…@example.se", "4321", "1:15"]);
  await page.screenshot({ path: join(process.env.DIDAVAV_SHOT_DIR || dir, "ranking.png"), fullPage: true });

  await page.goto(server.url + "/getpass.asp?mail=greta.garbo@example.se");
  assert.equal(await page.$eval("input[name=mail]", (e) => e.value), "greta.garbo@example.se");
  await Promise.all([page.waitForNavigation(), page.click("button[type=submit]")]);
  assert.match(await page.$eval("body", (b) => b.innerText), /Om adressen är registrerad/);
  const link = server.log().match(/password reset link for #[0-9a-f]{12}: (\S+)/)[1];

  await page.goto(link);
  text = await submitForm(page, { password: "nytt-hemligt", password2: "nytt-hemligt" });
  assert.match(text, /sparat/);
  await page.goto(link);
  text = await submitForm(page, { password: "tredje-1", password2: "tredje-1" });
  assert.match(text, /gäller inte/);

  const again = await fetch(server.url + "/r0003.asp", { method: "POST", body: scoreForm("greta.garbo@example.se", "nytt-hemligt", 10),
    headers: { "Content-Type": "application/x-www-form-urlencoded" } });
  assert.match(await again.text(), /^0\r\n/);
  console.log("1 passed, 0 failed");
} catch (error) {
  failed = true;
  console.error(error);
  console.error(server.log());
  console.log("0 passed, 1 failed");
} finally {
  await browser.close();
  server.child.kill("SIGTERM");
  await new Promise((r) => server.child.once("exit", r));
  if (!process.env.DIDAVAV_SHOT_DIR) rmSync(dir, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
