// One worker process of the pool: runs each case of a batch with its
// suite's check and answers with the results, in order. A check that throws
// fails its case; only a crash of the process itself loses the batch.
const suites = new Map();

async function check(c) {
  let suite = suites.get(c.suite);
  if (!suite) {
    suite = await import(`./suites/${c.suite}.mjs`);
    suites.set(c.suite, suite);
  }
  try {
    return await suite.check(c);
  } catch (error) {
    return { group: c.group, status: "fail", cause: "check threw", detail: String(error?.message ?? error).split("\n")[0] };
  }
}

process.on("message", async ({ cases }) => {
  const results = [];
  for (const c of cases) results.push(await check(c));
  process.send({ results });
});
