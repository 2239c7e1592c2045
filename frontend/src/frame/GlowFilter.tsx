// A soft glow for SVG drawings: the shape's blur laid under the shape itself.
// Goes inside <defs>; elements use it with filter="url(#id)".

interface GlowFilterProps {
  id: string;
  blur: number;
  // How far the filter region reaches past the shape, as a share of its size.
  reach?: number;
}

export function GlowFilter({ id, blur, reach = 2 }: GlowFilterProps) {
  const start = `${-reach * 100}%`;
  const size = `${(2 * reach + 1) * 100}%`;
  return (
    <filter id={id} x={start} y={start} width={size} height={size}>
      <feGaussianBlur in="SourceGraphic" stdDeviation={blur} result="blur" />
      <feMerge>
        <feMergeNode in="blur" />
        <feMergeNode in="SourceGraphic" />
      </feMerge>
    </filter>
  );
}
