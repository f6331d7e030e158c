// Plugs the panels into the desk's frame. Imported before the frame so that the toolbar sees them.
import { deskFeatures } from '../frame/features';
import { CharacterMenu } from './characterMenu/CharacterMenu';
import { Inspector } from './inspector/Inspector';
import './panels.css';

deskFeatures.inspector = Inspector;
deskFeatures.characterMenu = CharacterMenu;
