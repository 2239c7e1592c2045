// The look of a Gaussian blur without a blur filter. A blurred shape has to be
// re-rasterised whenever anything moves over it; a gradient or a few nested
// strokes with the blurred profile paint the same picture at the cost of a fill.

// Error function (Abramowitz and Stegun 7.1.26; error below 1.5e-7).
export function erf(x: number): number {
  const sign = x < 0 ? -1 : 1;
  const t = 1 / (1 + 0.3275911 * Math.abs(x));
  const y =
    1 - ((((1.061405429 * t - 1.453152027) * t + 1.421413741) * t - 0.284496736) * t + 0.254829592) * t * Math.exp(-x * x);
  return sign * y;
}

// e^-x I0(x), the scaled modified Bessel function (Abramowitz and Stegun 9.8.1, 9.8.2).
function besselI0Scaled(x: number): number {
  if (x < 3.75) {
    const t = (x / 3.75) ** 2;
    const i0 = 1 + t * (3.5156229 + t * (3.0899424 + t * (1.2067492 + t * (0.2659732 + t * (0.0360768 + t * 0.0045813)))));
    return i0 * Math.exp(-x);
  }
  const t = 3.75 / x;
  const p =
    0.39894228 +
    t * (0.01328592 + t * (0.00225319 + t * (-0.00157565 + t * (0.00916281 + t * (-0.02057706 + t * (0.02635537 + t * (-0.01647633 + t * 0.00392377)))))));
  return p / Math.sqrt(x);
}

// Coverage at distance r from the centre of a disc of `radius` blurred by a
// Gaussian of standard deviation `sigma` (1 deep inside, 0 far outside).
export function blurredDiscCoverage(radius: number, sigma: number, r: number): number {
  const steps = 200;
  const h = radius / steps;
  let sum = 0;
  for (let i = 0; i <= steps; i++) {
    const rho = i * h;
    const x = (r * rho) / (sigma * sigma);
    const f = rho * Math.exp(-((r - rho) ** 2) / (2 * sigma * sigma)) * besselI0Scaled(x);
    sum += (i === 0 || i === steps ? 1 : i % 2 === 1 ? 4 : 2) * f;
  }
  return Math.min(1, (sum * h) / 3 / (sigma * sigma));
}

export interface GradientStop {
  offset: number; // 0 at the centre, 1 at `extent`
  opacity: number;
}

// A radial gradient that draws a blurred disc: its stops, and how far it
// reaches (the disc's radius plus three standard deviations).
export function blurredDiscGradient(radius: number, sigma: number, count = 16): { extent: number; stops: GradientStop[] } {
  const extent = radius + 3 * sigma;
  const stops: GradientStop[] = [];
  for (let i = 0; i <= count; i++) {
    const offset = i / count;
    stops.push({ offset, opacity: i === count ? 0 : blurredDiscCoverage(radius, sigma, offset * extent) });
  }
  return { extent, stops };
}

// Coverage at distance d from the middle of a straight stroke of `width`
// blurred by a Gaussian of standard deviation `sigma`.
export function blurredStrokeCoverage(width: number, sigma: number, d: number): number {
  const s = sigma * Math.SQRT2;
  return 0.5 * (erf((d + width / 2) / s) - erf((d - width / 2) / s));
}

export interface StrokeBand {
  width: number;
  opacity: number;
}

// Nested strokes, widest first, whose overlap draws a blurred stroke's halo
// (out to three standard deviations). Laid under the stroke itself, they draw
// what a blur merged beneath its source draws.
export function blurredStrokeBands(width: number, sigma: number, count = 4): StrokeBand[] {
  const reach = 3 * sigma;
  const targets: number[] = [];
  for (let k = 1; k <= count; k++) {
    const inner = width / 2 + ((k - 1) * reach) / count;
    const outer = width / 2 + (k * reach) / count;
    let sum = 0;
    for (let i = 0; i < 8; i++) sum += blurredStrokeCoverage(width, sigma, inner + ((i + 0.5) * (outer - inner)) / 8);
    targets.push(sum / 8);
  }
  // From the outside in: each band's own opacity makes the overlap of it and
  // every wider band reach the target coverage of its ring.
  const bands: StrokeBand[] = [];
  let through = 1; // what the wider bands let through
  for (let k = count; k >= 1; k--) {
    const opacity = Math.max(0, 1 - (1 - targets[k - 1]) / through);
    through *= 1 - opacity;
    bands.push({ width: width + (2 * k * reach) / count, opacity });
  }
  return bands;
}
