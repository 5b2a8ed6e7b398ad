// The web build in a real browser: Debian's chromium (software WebGL through SwiftShader) as a
// phone with a touch screen. The page's bot decides the moves (bot=touch) and this test
// performs each one as a real touch on the canvas, so it plays whatever the bot plays; it
// checks that WebGL2 started, that every stage the bot plays completes in level 1, and that no
// error reached the console, and saves screenshots along the way. Part way through the phone
// turns to landscape: the game must re-lay out and the touches still land where it aims. Then
// the page is loaded again and goes on at level 2 with the money level 1 earned (kept in the
// browser's storage), a bot's run leaves it alone, and ?fresh starts over at level 1.
//
// Every wait is on the page's state (its log and trace lines), never a fixed time: software
// WebGL runs at 5 to 10 frames per second here. The build folder is TF_WEB_BUILD (default
// build/web/web), the screenshots go to TF_WEB_SHOTS (default build/web/screenshots).
// TF_WEB_SLOWDOWN=N has chromium run the page N times slower (CPU throttling),
// TF_WEB_VIEWPORT=WxH sets the phone's portrait size in CSS pixels (default 412x732), and
// TF_WEB_SCALE=R gives the phone a device pixel ratio of R (default 2; more pixels make each
// software-rendered frame slower), to check that the test holds at a few frames per second.
import assert from "node:assert/strict";
import { accessSync, constants, mkdirSync } from "node:fs";
import path from "node:path";
import test from "node:test";
import { fileURLToPath } from "node:url";

import { chromium } from "playwright-core";

import { serve } from "../serve.mjs";

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const buildDir = process.env.TF_WEB_BUILD || path.join(repo, "build/web/web");
const shotsDir = process.env.TF_WEB_SHOTS || path.join(repo, "build/web/screenshots");
// Upper bounds for waits that normally end far sooner; reaching one fails the test.
const kLoadTimeout = 180_000;
const kStageTimeout = 600_000;
// Touches made in portrait before the phone turns.
const kTouchesBeforeTurning = 3;
const kSlowdown = Number(process.env.TF_WEB_SLOWDOWN || "1");
const kScale = Number(process.env.TF_WEB_SCALE || "2");
// The phone's screen in CSS pixels, portrait (for example TF_WEB_VIEWPORT=390x844).
const [kViewportWidth, kViewportHeight] = (process.env.TF_WEB_VIEWPORT || "412x732")
  .split("x")
  .map(Number);

function findOnPath(name) {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const file = path.join(dir, name);
    try {
      accessSync(file, constants.X_OK);
      return file;
    } catch {
      // not in this folder
    }
  }
  throw new Error(`${name} is not on PATH (tools/deps installs it)`);
}

// Chromium with software WebGL, and none of the browser's own network traffic (this machine has
// none).
function launchWithSoftwareWebGl() {
  return chromium.launch({
    executablePath: findOnPath("chromium"),
    args: [
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
    ],
  });
}

// The moves the bot made that the test has not performed yet, or, once the game waits in a
// stage the bot does not play (or level 1 is over), a note that play is done.
function nextMovesOrDone(stages) {
  const h = window.toyforge;
  if (h.botMoves.length > 0) return { moves: h.botMoves.splice(0) };
  const last = h.trace.at(-1);
  if (!last) return null;
  const waiting = !["Idle", "Switch", ...stages].includes(last.state);
  if (last.level === 0 && !waiting) return null;
  // The bot reports a stage once it sees the flow leave it, a frame or so later.
  const reported = stages.every(
    (s) => !h.states.includes(s) || h.log.includes(`[info] autoplay: ${s} finished`),
  );
  return reported ? { done: true } : null;
}

// Loads the page at query (or reloads it when query is null) and waits for its first trace
// line: that line (the level from 0 and the money the game starts with) and the console lines
// this load wrote.
async function loadGame(page, consoleLines, url, query) {
  const from = consoleLines.length;
  if (query === null) await page.reload();
  else await page.goto(`${url}${query}`);
  await page.waitForFunction(
    () => window.toyforge && (window.toyforge.traceCount > 0 || window.toyforge.status === "failed"),
    null,
    { timeout: kLoadTimeout },
  );
  const { status, error, first, search } = await page.evaluate(() => ({
    status: window.toyforge.status,
    error: window.toyforge.error,
    first: window.toyforge.trace[0],
    search: location.search,
  }));
  assert.equal(status, "running", error || "the game did not start");
  return { level: first.level, money: first.money, search, log: consoleLines.slice(from) };
}

test("level 1 plays by touch in headless chromium", { timeout: 30 * 60_000 }, async (t) => {
  mkdirSync(shotsDir, { recursive: true });
  const { server, url } = await serve(buildDir);
  t.after(() => server.close());
  const browser = await launchWithSoftwareWebGl();
  t.after(() => browser.close());
  const context = await browser.newContext({
    isMobile: true,
    hasTouch: true,
    viewport: { width: kViewportWidth, height: kViewportHeight },
    deviceScaleFactor: kScale,
  });
  const page = await context.newPage();
  const errors = [];
  const log = [];
  page.on("console", (m) => {
    log.push(m.text());
    if (m.type() === "error") errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
  page.on("crash", () => errors.push("the page crashed"));
  const touch = await context.newCDPSession(page);
  if (kSlowdown > 1) await touch.send("Emulation.setCPUThrottlingRate", { rate: kSlowdown });

  // The bot's run keeps its progress only because it is asked to, under the page's own key.
  await page.goto(`${url}?bot=touch&args=--save%20toyforge.save`);
  await page.waitForFunction(
    () => window.toyforge && (window.toyforge.firstFrameMs !== null || window.toyforge.status === "failed"),
    null,
    { timeout: kLoadTimeout },
  );
  const started = await page.evaluate(() => ({
    status: window.toyforge.status,
    error: window.toyforge.error,
    webgl2: window.toyforge.webgl2,
    firstFrameMs: window.toyforge.firstFrameMs,
  }));
  assert.equal(started.status, "running", started.error || "the game did not start");
  assert.ok(started.webgl2, "the page found no WebGL2");
  assert.ok(
    log.some((line) => /Window \d+x\d+ pixels .*WebGL 2\.0/.test(line)),
    "the game's window did not report a WebGL2 context",
  );
  await page.screenshot({ path: path.join(shotsDir, "01-start.png") });

  const stages = await page.evaluate(() => window.toyforge.botStages());
  assert.ok(stages.includes("Unpack"), `the bot plays ${JSON.stringify(stages)}`);

  // Play: each of the bot's moves becomes a touch, aimed where its object is now.
  let touches = 0;
  let touching = false;  // a finger is on the screen
  let turned = false;
  const shotStages = new Set();
  for (;;) {
    const next = await page.waitForFunction(nextMovesOrDone, stages, {
      timeout: kStageTimeout,
      polling: "raf",
    });
    const { moves, done } = await next.jsonValue();
    if (done) break;
    for (const [i, m] of moves.entries()) {
      // A finger cannot hover: the bot's pointer moves count only while it is down.
      if (m.kind !== "down" && !touching) continue;
      // Of moves waiting in a row only the last counts: each touch takes the browser about a
      // frame to deliver, and replaying every step of a slide would fall behind the bot.
      if (m.kind === "move" && moves[i + 1]?.kind === "move") continue;
      let { x, y } = m;
      if (m.target) {
        // Followed only when the name is one object's: a part that came out of the frame may
        // still be falling away under the same name as the one the bot reaches for.
        const named = await page.evaluate(
          (name) => window.toyforge.objects(name).filter((o) => o.name === name),
          m.target,
        );
        if (named.length === 1 && m.targetX !== undefined) {
          x += named[0].x - m.targetX;
          y += named[0].y - m.targetY;
        }
      }
      const type = { down: "touchStart", move: "touchMove", up: "touchEnd", cancel: "touchCancel" }[m.kind];
      const points = m.kind === "up" || m.kind === "cancel" ? [] : [{ x, y, id: 0 }];
      await touch.send("Input.dispatchTouchEvent", { type, touchPoints: points });
      touching = m.kind === "down" || m.kind === "move";
      if (m.kind === "down") touches++;
    }
    if (touches >= kTouchesBeforeTurning && !touching && !turned) {
      turned = true;
      await page.setViewportSize({ width: kViewportHeight, height: kViewportWidth });
      await page.waitForFunction(
        (size) => window.toyforge.log.some((l) => l.includes(`Window resized to ${size} pixels`)),
        `${Math.round(kViewportHeight * kScale)}x${Math.round(kViewportWidth * kScale)}`,
        { timeout: kStageTimeout, polling: "raf" },
      );
      await page.screenshot({ path: path.join(shotsDir, "02-landscape.png") });
    }
    const state = await page.evaluate(() => window.toyforge.trace.at(-1)?.state);
    if (state && !shotStages.has(state)) {
      shotStages.add(state);
      await page.screenshot({ path: path.join(shotsDir, `02-${state.toLowerCase()}.png`) });
    }
  }
  await page.screenshot({ path: path.join(shotsDir, "03-end.png") });

  const report = await page.evaluate(() => {
    const h = window.toyforge;
    const times = h.frameTimes.slice(-120);
    return {
      logLines: h.log,
      states: h.states,
      frameMs: times.length > 1 ? (times.at(-1) - times[0]) / (times.length - 1) : null,
      frames: h.traceCount,
      firstFrameMs: h.firstFrameMs,
    };
  });
  console.log(
    `web: first frame ${report.firstFrameMs.toFixed(0)} ms after the page started; ` +
      `${report.frames} frames, ${report.frameMs.toFixed(1)} ms each lately; ${touches} touches; ` +
      `states ${report.states.join(" > ")}`,
  );
  assert.ok(touches > 0, "the bot made no move");
  for (const stage of stages) {
    if (!report.states.includes(stage)) continue;  // level 1 does not have it
    assert.ok(
      report.logLines.includes(`[info] autoplay: ${stage} finished`),
      `the ${stage} stage did not complete`,
    );
  }
  assert.ok(report.states.includes("Unpack"), "level 1 never reached its unpacking stage");
  assert.deepEqual(errors, [], "errors reached the console");

  // The shop shows level 1's toy on its shelf and waits for a tap (taken a second after it
  // shows); the level ends with that tap, the game keeps its progress and goes on to level 2.
  const middle = { x: kViewportHeight / 2, y: kViewportWidth / 2, id: 0 };
  const framesFrom = (n) => page.waitForFunction((to) => window.toyforge.traceCount >= to, n, {
    timeout: kStageTimeout,
    polling: "raf",
  });
  for (let taps = 0; ; ++taps) {
    const { level, count } = await page.evaluate(() => ({
      level: window.toyforge.trace.at(-1).level,
      count: window.toyforge.traceCount,
    }));
    if (level !== 0) break;
    assert.ok(taps < 20, "the shop never let the game go on to level 2");
    await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [middle] });
    await framesFrom(count + 2);
    await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    await framesFrom(count + 30);
  }
  // Level 1 ended (the game wrote its progress then) and the game goes on, its shop earning.
  const played = await page.evaluate(() => {
    const h = window.toyforge;
    return { ended: h.trace.find((l) => l.level === 1), last: h.trace.at(-1) };
  });
  assert.ok(played.ended, "the game never moved on to level 2");
  assert.ok(played.ended.money > 0, "level 1 earned no money");

  await t.test("a reload goes on at level 2 with the money kept", async () => {
    // The page is hidden as it goes, so what it keeps is at least what was last seen.
    const resumed = await loadGame(page, log, url, null);
    console.log(
      `web: level 1 ended with ${played.ended.money} coins, ${played.last.money} when the page ` +
        `was reloaded; it went on at level ${resumed.level + 1} with ${resumed.money}`,
    );
    assert.equal(resumed.level, 1, "the game did not go on at level 2");
    assert.ok(
      resumed.money >= played.last.money,
      `the game goes on with ${resumed.money} coins; it had ${played.last.money}`,
    );
    assert.ok(
      resumed.log.includes(
        `[info] Progress from "toyforge.save" in the browser's storage: level 2, money ${resumed.money}`,
      ),
      `the game did not say where its progress came from: ${resumed.log.join(" | ")}`,
    );
  });

  await t.test("a bot's run neither reads nor writes the kept progress", async () => {
    const bot = await loadGame(page, log, url, "?args=--autoplay");
    assert.deepEqual([bot.level, bot.money], [0, 0]);
    assert.ok(!bot.log.some((l) => l.includes("Progress from")), bot.log.join(" | "));
    // The player's page after it: still level 2.
    const player = await loadGame(page, log, url, "");
    assert.equal(player.level, 1, "the bot's run changed the kept progress");
  });

  await t.test("?fresh starts over at level 1, and a reload after it stays there", async () => {
    const fresh = await loadGame(page, log, url, "?fresh");
    assert.deepEqual([fresh.level, fresh.money], [0, 0]);
    assert.equal(fresh.search, "", "?fresh stays in the address, so every reload would start over");
    const after = await loadGame(page, log, url, null);
    assert.deepEqual([after.level, after.money], [0, 0]);
    assert.ok(
      after.log.includes(`[info] Progress from "toyforge.save" in the browser's storage: level 1, money 0`),
      after.log.join(" | "),
    );
  });
  await page.screenshot({ path: path.join(shotsDir, "04-fresh.png") });
  assert.deepEqual(errors, [], "errors reached the console");
});

test("a browser that refuses its storage plays the game after one warning", async (t) => {
  const { server, url } = await serve(buildDir);
  t.after(() => server.close());
  const browser = await launchWithSoftwareWebGl();
  t.after(() => browser.close());
  const cases = [
    {
      what: "storage switched off",
      // As a browser with site data blocked answers: reaching localStorage throws.
      refuse: () =>
        Object.defineProperty(window, "localStorage", {
          get() {
            throw new DOMException("The operation is insecure.", "SecurityError");
          },
        }),
      warning:
        `[warning] Save "toyforge.save" in the browser's storage cannot be used ` +
        `(SecurityError: The operation is insecure.); progress is not kept`,
    },
    {
      what: "storage full",
      refuse: () => {
        Storage.prototype.setItem = () => {
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        };
      },
      warning:
        `[warning] Progress not saved: "toyforge.save" in the browser's storage: ` +
        `QuotaExceededError: The quota has been exceeded.`,
    },
  ];
  for (const c of cases) {
    await t.test(c.what, async () => {
      const context = await browser.newContext({ viewport: { width: kViewportWidth, height: kViewportHeight } });
      const page = await context.newPage();
      const errors = [];
      const warnings = [];
      page.on("console", (m) => {
        if (m.type() === "error") errors.push(m.text());
        if (m.type() === "warning") warnings.push(m.text());
      });
      page.on("pageerror", (e) => errors.push(`page error: ${e.message}`));
      await page.addInitScript(c.refuse);
      await page.goto(url);
      await page.waitForFunction(
        () => window.toyforge && (window.toyforge.traceCount > 0 || window.toyforge.status === "failed"),
        null,
        { timeout: kLoadTimeout },
      );
      // Hidden twice (another tab, then back and away again): each time the game tries to keep
      // its progress, and says no more than once that it cannot.
      for (let i = 0; i < 2; ++i) await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
      const count = await page.evaluate(() => window.toyforge.traceCount);
      await page.waitForFunction((n) => window.toyforge.traceCount > n + 3, count, { timeout: kLoadTimeout });
      assert.equal(await page.evaluate(() => window.toyforge.status), "running");
      assert.deepEqual(warnings, [c.warning]);
      assert.deepEqual(errors, [], "errors reached the console");
      await context.close();
    });
  }
});

test("a browser without WebGL2 gets a plain message instead of the game", async (t) => {
  const { server, url } = await serve(buildDir);
  t.after(() => server.close());
  const browser = await chromium.launch({
    executablePath: findOnPath("chromium"),
    args: ["--disable-background-networking", "--disable-component-update", "--no-first-run"],
  });
  t.after(() => browser.close());
  const page = await browser.newPage();
  // As a browser that has WebGL but not WebGL2 answers.
  await page.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
    };
  });
  await page.goto(url);
  await page.waitForFunction(() => window.toyforge && window.toyforge.status === "failed", null, {
    timeout: kLoadTimeout,
  });
  const message = await page.textContent("#message");
  assert.match(message, /needs WebGL2/);
  assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game was loaded");
});
