// The header's small line icons; they draw in the current text colour.
import { StrokeIcon } from "../StrokeIcon";

function Icon({ paths }: { paths: string[] }) {
  return (
    <StrokeIcon size={13} weight={2.3}>
      {paths.map((d) => (
        <path key={d} d={d} />
      ))}
    </StrokeIcon>
  );
}

export function UndoIcon() {
  return <Icon paths={["M3 10h10a5 5 0 0 1 0 10H8", "M7 5L3 10l4 5"]} />;
}

export function CheckIcon() {
  return <Icon paths={["M20 6L9 17l-5-5"]} />;
}

export function AlertIcon() {
  return <Icon paths={["M12 8v5", "M12 17h.01"]} />;
}
