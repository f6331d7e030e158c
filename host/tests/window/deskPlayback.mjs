// Playback of the director desk inside the real window: the desk steps its time on the web
// view's display frames, which only a real window drives, and the scene must follow the time.
import assert from 'node:assert/strict';
import { deskDriver } from './deskDriver.mjs';

const DURATION = 2;
const END_X = 4;

/**
 * Expects the main page on a project's canvas with a director node (left there by the canvas
 * check). Keys the character at 0 s where it stands and at the end 4 units along x, plays the
 * timeline once and samples the time readout and the inspector's x while it plays.
 */
export async function playbackInWindow({ inPage, waitFor }) {
  const { inDesk, readDesk, until, type } = deskDriver(inPage, waitFor);
  const step = async (steps) => assert.equal(await inDesk(steps), 'ok');
  const time = "Number(desk.querySelector('[aria-label=\"当前时间\"]').textContent)";
  const stoppedAtEnd = `button('播放') && ${time} === ${DURATION}`;

  await step("button('打开导演台').click()");
  await until('the desk', "desk !== document && button('时间轴')");
  await step("button('时间轴').click()");
  await until('the timeline panel', "field('时间轴时长')");
  assert.equal(await type('时间轴时长', String(DURATION)), 'ok');
  await until('the duration', `field('时间轴时长').value === '${DURATION.toFixed(2)}'`);

  await step("button('展开角色01').click(); button('角色01').click()");
  await until('the character inspector', "field('角色位置 X') && button('角色01 位置 添加关键帧')");
  await step("button('角色01 位置 添加关键帧').click()");
  await until('the keyframe at 0 s', "button('角色01 位置 删除关键帧')");
  await step("button('循环播放').click(); button('自动帧').click()");
  await until('loop off and auto-key on', "button('循环播放').getAttribute('aria-pressed') === 'false' && button('自动帧').getAttribute('aria-pressed') === 'true'");

  // Without the loop, playback runs to the end and stops there; the edit there is keyed.
  await step("button('播放').click()");
  await until('playback to stop at the end', stoppedAtEnd, 15000);
  assert.equal(await type('角色位置 X', String(END_X)), 'ok');
  await until('the keyframe at the end', `button('${DURATION.toFixed(2)} 秒关键帧')`);

  // Played again from the start, the time runs and the character walks along with it.
  const samples = [];
  await step("button('播放').click()");
  await waitFor(
    'playback to run to the end',
    async () => {
      const sample = await readDesk(`[${time}, Number(field('角色位置 X').value), !!button('暂停')]`);
      if (sample) samples.push(sample);
      return sample && !sample[2] && sample[0] === DURATION;
    },
    15000,
  );
  const between = samples.filter(([t, , playing]) => playing && t > 0 && t < DURATION);
  assert.ok(between.length >= 2, `the time readout moved during playback: ${JSON.stringify(samples)}`);
  for (const [t, x] of between) {
    assert.ok(x > 0 && x < END_X, `the character is on its way at ${t} s: ${x}`);
    assert.ok(Math.abs(x - (END_X * t) / DURATION) < 0.5, `the character is where the time says at ${t} s: ${x}`);
  }
  for (let i = 1; i < between.length; i += 1) assert.ok(between[i][0] >= between[i - 1][0], 'the time only runs forward');
  assert.equal(samples.at(-1)[1], END_X);

  await step("button('关闭').click()");
  await until('the desk to close', 'desk === document');
}
