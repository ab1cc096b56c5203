// The published mulberry32 generator, Box–Muller draws and a small seeded run of the projection's
// trials with their percentile bands, as a JavaScript engine computes them. Prints JSON for the
// simulation tests to compare with.
function mulberry32(a) {
  return function () {
    a |= 0;
    a = (a + 0x6d2b79f5) | 0;
    let t = Math.imul(a ^ (a >>> 15), 1 | a);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function normal(g) {
  const u = Math.max(1e-12, g());
  const v = g();
  return Math.sqrt(-2 * Math.log(u)) * Math.cos(2 * Math.PI * v);
}

function percentile(sorted, p) {
  const position = p * (sorted.length - 1);
  const low = Math.floor(position);
  const high = Math.ceil(position);
  return sorted[low] + (sorted[high] - sorted[low]) * (position - low);
}

const first = mulberry32(1);
const uniforms = Array.from({ length: 5 }, () => first());
const second = mulberry32(42);
const normals = Array.from({ length: 3 }, () => normal(second));

// 25 trials over a year: 10,000 growing at 6 % a year with 15 % volatility, 200 saved a month,
// inflation 2 % with 1 % volatility, seed 7.
const seed = 7;
const trials = 25;
const months = 12;
const growth = Math.pow(1.06, 1 / 12) - 1;
const inflation = Math.pow(1.02, 1 / 12) - 1;
const spread = 0.15 / Math.sqrt(12);
const inflationSpread = 0.01 / Math.sqrt(12);
const returns = mulberry32(seed);
const prices = mulberry32((seed ^ 0x9e3779b9) >>> 0);
const nets = Array.from({ length: months + 1 }, () => []);
let successes = 0;
const target = 12000;
for (let trial = 0; trial < trials; trial++) {
  let growing = 10000;
  let index = 1;
  nets[0].push(growing);
  for (let month = 1; month <= months; month++) {
    const g = Math.max(-1, growth + normal(returns) * spread);
    growing = growing * (1 + g) + 200;
    nets[month].push(growing);
    index *= Math.max(1e-9, 1 + inflation + normal(prices) * inflationSpread);
  }
  if (growing / index >= target) successes++;
}
const shares = [0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99];
const bands = nets.map((values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return shares.map((share) => percentile(sorted, share));
});
console.log(JSON.stringify({ uniforms, normals, bands, successShare: successes / trials }));
